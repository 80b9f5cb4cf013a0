#pragma once
// Collects every log line while it lives, with the trace lines switched on or left at their
// default (off), so a test can tell what a person running the program would find in the log.
// The switch is a category filter, not filter rules: QT_LOGGING_RULES in the environment outranks
// any rules a program sets, so a test run with the trace on would otherwise see trace lines
// where it asked for none.
#include "QuietLines.h"

#include <QStringList>
#include <QtGlobal>

namespace cwtest {

class TraceCapture
{
public:
    explicit TraceCapture(bool traceOn) : m_trace({"cw.trace"}, traceOn)
    {
        lines().clear();
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &m) { lines() << m; });
    }
    ~TraceCapture() { qInstallMessageHandler(m_previous); }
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
    QuietLines m_trace; // every other category as the rules (the environment's too) set it
    QtMessageHandler m_previous = nullptr;
};

} // namespace cwtest
