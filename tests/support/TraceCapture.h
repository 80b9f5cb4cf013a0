#pragma once
// Collects every log line while it lives, with the trace lines switched on or left at their
// default (off), so a test can tell what a person running the program would find in the log.
#include <QLoggingCategory>
#include <QStringList>
#include <QtGlobal>

namespace cwtest {

class TraceCapture
{
public:
    explicit TraceCapture(bool traceOn)
    {
        lines().clear();
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) { lines() << m; });
        QLoggingCategory::setFilterRules(traceOn ? QStringLiteral("cw.trace.debug=true") : QString());
    }
    ~TraceCapture()
    {
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(m_previous);
    }
    TraceCapture(const TraceCapture &) = delete;
    TraceCapture &operator=(const TraceCapture &) = delete;

    // The lines so far that contain the text.
    int count(const QString &text) const { return int(lines().filter(text).size()); }

private:
    static QStringList &lines()
    {
        static QStringList all;
        return all;
    }
    QtMessageHandler m_previous = nullptr;
};

} // namespace cwtest
