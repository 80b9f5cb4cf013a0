#pragma once
// Records what reaches the PulseAudio null sink, through its monitor source, while it lives.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryFile>

class NullSinkRecorder
{
public:
    // Interleaved signed 16-bit stereo at `rate`; false when parec could not start.
    bool start(int rate, const QString &source = QStringLiteral("cw_null.monitor"));
    // Stops recording; the recorded bytes.
    QByteArray stop();
    // True when a null sink is there to record (the test scripts start one).
    static bool available();

private:
    QProcess m_parec;
    QTemporaryFile m_file;
};
