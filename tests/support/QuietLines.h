#pragma once
// Switches the quiet lines (qCDebug) of the named log categories on (or off) while it lives, so
// a test that waits for such a line sees it whatever QT_LOGGING_RULES says. A category filter,
// not filter rules: the environment's rules outrank any rules a program sets. Switches nest: the
// innermost has the last word on a category, and each one ends before the one made before it.
#include <QByteArrayList>
#include <QLoggingCategory>

namespace cwtest {

class QuietLines
{
public:
    explicit QuietLines(QByteArrayList categories, bool on = true)
        : m_names(std::move(categories))
        , m_on(on)
        , m_outer(innermost())
    {
        innermost() = this;
        // Installing the filter applies it to every category made so far.
        const QLoggingCategory::CategoryFilter previous = QLoggingCategory::installFilter(&filter);
        if (!m_outer)
            m_rules = previous;
    }
    ~QuietLines()
    {
        innermost() = m_outer;
        QLoggingCategory::installFilter(m_outer ? &filter : m_rules);
    }
    QuietLines(const QuietLines &) = delete;
    QuietLines &operator=(const QuietLines &) = delete;

private:
    static QuietLines *&innermost()
    {
        static QuietLines *s = nullptr;
        return s;
    }
    // Every category as the rules (the environment's too) set it, then each switch from the outermost in.
    void apply(QLoggingCategory *category) const
    {
        if (m_outer)
            m_outer->apply(category);
        else if (m_rules)
            m_rules(category);
        if (m_names.contains(category->categoryName()))
            category->setEnabled(QtDebugMsg, m_on);
    }
    static void filter(QLoggingCategory *category)
    {
        if (innermost())
            innermost()->apply(category);
    }

    const QByteArrayList m_names;
    const bool m_on;
    QuietLines *const m_outer;
    QLoggingCategory::CategoryFilter m_rules = nullptr; // the outermost's: what was there before any switch
};

} // namespace cwtest
