#pragma once
#include "player/QXAudioOutputQueue.h"
#include "player/TQFileOpening.h"
#include "player/TQFileWrapper.h"
#include "player/TQPlaybackRoad.h"
#include "player/TQPlayerStatus.h"
#include "player/TQStatusReports.h"
#include <QString>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

// The engine's road for local files: a worker decodes the file (TQLocalFileRoadWorker.cpp) and
// feeds the output queue at the device's rate; the file that follows is opened in the same output
// at the decoded end of this one, so the two join without a gap. The object lives on the engine's
// thread; the worker and the output's thread tell it what happens.
class TQLocalFileRoad : public TQRoadSignals, public TQPlaybackRoad
{
    Q_OBJECT

public:
    explicit TQLocalFileRoad(QObject *parent = nullptr);
    ~TQLocalFileRoad() override;

    // TQPlaybackRoad
    TQRoadSignals *events() override { return this; }
    quint64 status() const override { return m_status.load(); }
    void prepare(const TQRoadTrack &track) override;
    void play() override;
    void pause() override;
    void resume() override;
    void stop() override;
    void playStop() override;
    void seek(double fraction) override;
    double progress() const override;
    double duration() const override;
    double landing(double fraction) const override;
    void setVolume(float volume) override;
    // The answer to nextWanted: the file to follow the current one (none: no path).
    void putNext(const TQRoadTrack &next, quint64 token) override;
    quint64 chainsTaken() const override { return m_chainsTaken.load(); }

    bool isPlayingOrWaiting() const;
    void setStatusInternal(quint64 status);
    float playerVolume() const { return m_playerVolume.load(); }
    // Nominal rate of the default output device in Hz, -1.0 when it cannot be read.
    static double fetchSampleRate();

    void prepareToPlayDSD(const QString &path);
    // The same for a file whose length is known already (read off this thread): the file is
    // opened by the worker that plays it, so this thread never waits for the file.
    void prepareToPlayDSD(const QString &path, qint64 knownSeconds);
    void playDSD();
    void threadMainDSD();
    bool createAudioQueue();
    void cleanupDSD(bool endOfFile);
    void cleanupDSD();
    bool failed() const { return m_failed.load(); }
    bool bDSD() const { return m_bDSD.load(); }
    quint64 dsdDuration() const { return m_dsdDuration.load(); }
    bool started() const { return m_started.load(); }
    std::shared_ptr<QXAudioOutputQueue> ffmpegQueue() const;
    // A file waits to be opened once the previous worker has ended (at most kDelayedOpenMs).
    bool opensLater() const { return m_delayedOpen.load() != 0; }
    // No worker runs, nor is one in its last steps.
    bool workerDone() const { return m_workerEnded.load(); }

    static constexpr quint32 kLocalBufferSize = 8855360;
    // How long the worker waits for the controller to name the next file.
    static constexpr int kNextFileWaitMs = 1000;
    // How long the worker waits for a file to open; one that takes longer is given up as one
    // that cannot be decoded.
    static constexpr int kOpenBoundMs = 5000;
    // Audio per output buffer: with all of them enqueued the output holds more than the
    // device asks for at its start and more than the wait above, whatever the packet size.
    static constexpr int kBufferLeadMs = 250;
    // How long a file waits for the previous worker to end before it asks it again.
    static constexpr int kDelayedOpenMs = 1000;

private:
    void prepareFile(const QString &path, qint64 seconds, bool openOnWorker);
    // On the engine's thread: an ended worker is joined, then the file is opened here or left
    // for the next worker to open (`onWorker`).
    void openLocalFile(const QString &path, bool onWorker);
    void openLocalFileNow(const QString &path, bool onWorker);
    // On the worker: the file opened within kOpenBoundMs, or nothing; a stop request ends the
    // wait at once. The open itself runs on a thread of its own and is dropped when given up.
    TQOpenedFile openBounded(const QString &path, int rate);
    // Joins the worker only once it has ended (it says so as its last step), so this thread never
    // waits for one that is reading, decoding or opening.
    void joinFinishedWorker();
    void startWorker();
    // On the engine's thread, posted by each worker as it ends: what waited for it goes on.
    void workerEnded();
    void openDelayedFile();
    // The file's second of waiting is over.
    void delayPassed();
    void requestStop();
    bool waitWhilePaused();
    // The output's device has gone away (no sound server) or is back: a file that plays shows as
    // waiting meanwhile. setPlayingStatus() is the status of a file the worker plays.
    void outputAway(bool away);
    void setPlayingStatus();
    // At the decoded end of the file chained under `after` (0: the first one): opens the
    // next one in the same output when the controller names one and the output's rate is
    // still the device's. Returns the new file's token, 0 when none follows.
    quint64 chainNextLocalFile(QXAudioOutputQueue &queue, quint64 after);
    // The next block for the output: reads until it holds kBufferLeadMs or the file ends.
    QByteArray readLocalBlock(bool *eof);
    // Once the device has played up to a chained file's first frame, it is the current one
    // (`now`: every chained file is taken at once).
    void takeChainedFileWhenHeard(QXAudioOutputQueue &queue, bool now);
    // The same with the seconds the device has played (from the output's thread as it plays).
    void takeChainedFilesHeard(double played, bool now);
    // Under m_mutex: where the first chained file begins, for the output's thread to compare.
    void noteChainStartLocked();
    bool hasChainedFile();

    // Shared state.
    std::atomic<quint64> m_status{TQPlayerStatusStopped};
    std::mutex m_statusMutex; // orders the changes of m_status with their reports
    TQStatusReports m_statusReports{[this](quint64 s) { emit statusChanged(s); }};
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_pauseRequired{false};
    std::atomic<bool> m_stopRequired{false};
    std::atomic<bool> m_seekRequired{false};
    std::atomic<double> m_seekTime{0};
    std::atomic<double> m_timingOffset{0};
    std::atomic<double> m_lastPlayTime{0};
    std::atomic<quint64> m_chainsTaken{0};
    std::atomic<float> m_playerVolume{1.0f};
    std::mutex m_awayMutex;    // orders the playing status with the output's reports
    bool m_outputAway = false; // under m_awayMutex
    bool m_awayShown = false;  // ...and the status says waiting for it
    std::mutex m_mutex;        // the pause wait
    std::condition_variable m_cond;
    // The local worker. Started, joined and replaced only on the engine's own thread, and joined
    // only once m_workerEnded is set.
    std::thread m_thread;
    std::atomic<bool> m_workerEnded{true};
    // Engine's thread only: a playDSD that came while the last worker was in its last steps.
    bool m_startWhenEnded = false;

    // Local-file road.
    std::atomic<bool> m_bDSD{false};
    std::atomic<quint64> m_dsdDuration{0};
    std::atomic<bool> m_failed{false};
    mutable std::mutex m_queueMutex;
    std::shared_ptr<QXAudioOutputQueue> m_ffmpegQueue;
    quint32 m_bufferSize = 0;
    TQFileWrapper *m_fileHandler;
    // A file opened a second later because the previous worker was still ending: its
    // number while pending (0: none). A later prepare or a stop replaces or cancels it.
    std::atomic<quint64> m_openGeneration{0};
    // Each start and stop; a file end from an earlier one is not reported.
    std::atomic<quint64> m_run{0};
    quint64 m_workerRun = 0; // set before the worker starts, read by it
    std::atomic<quint64> m_delayedOpen{0};
    QTimer m_delayTimer{this}; // the second a delayed file waits; a child, moved with the road
    // Engine's thread only: the delayed file, and whether its second has passed.
    struct DelayedOpen
    {
        QString path;
        bool onWorker = false;
        bool due = false;
    } m_delayed;
    // Under m_mutex: the file the worker is waiting to open, which a stop request gives up.
    std::shared_ptr<TQFileOpening> m_opening;
    // Look-ahead (under m_mutex): the token asked for, the answer, and a chained file the
    // device has not reached yet (its first frame on the output's clock, its duration).
    QString m_workerOpens; // under m_mutex: the file the next worker opens first
    quint64 m_nextToken = 0;
    bool m_nextAnswered = false;
    QString m_nextPath;
    struct Chained
    {
        quint64 token;
        double start;
        quint64 duration;
    };
    std::deque<Chained> m_chained;
    std::atomic<double> m_nextChainStart{std::numeric_limits<double>::infinity()};
};
