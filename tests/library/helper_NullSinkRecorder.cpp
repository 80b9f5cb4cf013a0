/*
 * Runs parec as a child process that writes raw stereo samples straight into a temporary file,
 * which is read back whole once recording has stopped.
 */
#include "helper_NullSinkRecorder.h"

#include <QStandardPaths>

bool NullSinkRecorder::available()
{
    return !qEnvironmentVariableIsEmpty("CW_PULSE_NULL_SINK") && !qEnvironmentVariableIsEmpty("PULSE_SERVER")
        && !QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty();
}

bool NullSinkRecorder::start(int rate, const QString &source)
{
    if (!m_file.open())
        return false;
    m_parec.setStandardOutputFile(m_file.fileName());
    m_parec.start(QStringLiteral("parec"), {QStringLiteral("--device=") + source, QStringLiteral("--raw"),
                                            QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(rate),
                                            QStringLiteral("--channels=2"), QStringLiteral("--latency-msec=10")});
    return m_parec.waitForStarted(5000);
}

QByteArray NullSinkRecorder::stop()
{
    m_parec.terminate();
    // The file is read only after this wait, since parec may still be writing; if it has not ended
    // within five seconds it is killed.
    if (!m_parec.waitForFinished(5000)) {
        m_parec.kill();
        m_parec.waitForFinished(5000);
    }
    QFile f(m_file.fileName());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
