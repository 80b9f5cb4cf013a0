#pragma once
// Switches the quiet lines (qCDebug) of the named log categories on while it lives, so a test
// that waits for such a line sees it whatever QT_LOGGING_RULES says. A category filter, as in
// TraceCapture, not filter rules: the environment's rules outrank any rules a program sets. One
// at a time; a TraceCapture made while it lives keeps it.
#include <QByteArrayList>
#include <QLoggingCategory>

namespace cwtest {

class QuietLines
{
public:
    explicit QuietLines(QByteArrayList categories)
    {
        Q_ASSERT(names().isEmpty());
        names() = std::move(categories);
        // Installing the filter applies it to every category made so far.
        previousFilter() = QLoggingCategory::installFilter(&filter);
    }
    ~QuietLines()
    {
        names().clear();
        QLoggingCategory::installFilter(previousFilter());
    }
    QuietLines(const QuietLines &) = delete;
    QuietLines &operator=(const QuietLines &) = delete;

private:
    static QByteArrayList &names()
    {
        static QByteArrayList all;
        return all;
    }
    static QLoggingCategory::CategoryFilter &previousFilter()
    {
        static QLoggingCategory::CategoryFilter f = nullptr;
        return f;
    }
    static void filter(QLoggingCategory *category)
    {
        if (previousFilter())
            previousFilter()(category);
        if (names().contains(category->categoryName()))
            category->setEnabled(QtDebugMsg, true);
    }
};

} // namespace cwtest
