#pragma once
// A PulseAudio daemon of the test's own with a null sink, which the test starts, stops and starts
// again, as a desktop restarts its sound server. It listens at two addresses: the recorder's,
// open from its start, and the player's, open only once the test opens it, so that the monitor is
// recorded before the player can reach the server.
#include <QProcess>
#include <QString>
#include <memory>

namespace soundserver {

class SoundServer
{
public:
    // In a folder of its own under `dir`.
    explicit SoundServer(const QString &dir);
    ~SoundServer();

    // Why it cannot run here (a program missing); empty when it can.
    static QString unavailableReason();

    // The address the program under test is to reach the server at (for PULSE_SERVER).
    QString playerAddress() const;
    // The address the test's own recorder and tools use.
    QString recorderAddress() const;

    // Starts the daemon, listening at the recorder's address only; true once it answers there.
    bool start();
    // Opens the player's address: from now the server is there for the player.
    bool open();
    // Ends the daemon (as a desktop stops it) and waits for it to be gone.
    void stop();
    bool isRunning() const;
    // What the daemon logged, for a failure's report.
    QString log() const;

private:
    bool pactl(const QStringList &arguments) const;

    QString dir_;
    std::unique_ptr<QProcess> daemon_;
};

} // namespace soundserver
