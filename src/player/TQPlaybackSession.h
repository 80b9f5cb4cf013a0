#pragma once
// What plays, decided without a widget: the session starts queue entries and catalogue tracks on
// the engine (details, quality, slice index), looks ahead so that the next entry follows without a
// gap, skips what cannot be played, answers next and previous by the queue's mode, records what
// was heard in recently played, and says which track is heard and how far it is. It is given the
// queue, the engine and the service's requests by whoever makes it, and tells what happens by
// signals that carry their state, so that no reader has to ask afterwards and read a newer one.
// The bar's controller draws what it says.
#include "models/SliceInfoModel.h"
#include "models/TQLocalMusicModel.h"
#include "models/TQStreamingMusicModel.h"
#include "player/TQLocalFileProbe.h"
#include "player/TQPlaybackRequests.h"
#include "player/TQProgressClock.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <deque>
#include <optional>

class QXAudioEngine;
class TQLookAhead;
class TQPlayListInstance;

class TQPlaybackSession : public QObject
{
    Q_OBJECT
public:
    // `engine` becomes the session's child.
    TQPlaybackSession(TQPlayListInstance *queue, QXAudioEngine *engine, TQPlaybackRequests requests,
                      QObject *parent = nullptr);
    ~TQPlaybackSession() override;

    // The application's, over `queue`, with an engine of its own and the service: made by the
    // composition root (TQAppObjects) and never deleted. Tests may make their own.
    static TQPlaybackSession *make(TQPlayListInstance *queue);
    static TQPlaybackSession *shared();

    QXAudioEngine *engine() const { return m_engine; }
    TQPlayListInstance *queue() const { return m_queue; }

    // --- Starting a track ---
    // A queue entry: a local file, or a streamed track by its index id or its music id.
    void playLocalMusic(const TQLocalMusicModelPtr &entry);
    // A catalogue track by its id (the quality popover: another quality of the track).
    void playMusicWithMusicId(qint64 musicId);
    // A track whose details are known (search results): the queue is left as it is.
    void kwLoadData(const TQStreamingMusicModelPtr &details);
    void playMusicByIndexId(qint64 indexId, bool hasMusicInfo);
    // Stops at once; the progress shown goes back to the start.
    void stopPlayNow();
    // Stops only while something plays or waits; with `reset` the progress shown goes back to the
    // start half a second later.
    void stopPlayAndResetUI(bool reset);
    // The service's free-trial list replaces the queue, and its first entry plays.
    void playFreeTrail();
    // An entry started by continuous play whose details or slice index could not be had because
    // the service could not be reached is started again after `firstMs`, then after twice as
    // long each time, at most `maxMs`, until it starts or another start or a stop comes.
    void setRetryBackoff(int firstMs, int maxMs);

    // --- Continuous play and the transport ---
    // `byUser`: the next button (from the first entry again past the last); else the end of a track.
    // The first click of a burst starts its entry at once; the clicks that follow within
    // kStepMs of each other only move the queue, and the last one's entry starts once they pause.
    void playNext(bool byUser);
    void playPrevious();
    static constexpr int kStepMs = 100;
    // The play button: pause, resume, or start the queue's current entry when stopped.
    void playOrPause();
    // Seeks to a fraction 0..1 of the track heard.
    void seek(double fraction);
    // Where a seek to `fraction` lands, in seconds of the track heard; negative while stopped.
    double landing(double fraction) const;
    void setVolume(float volume);

    // --- What is heard ---
    TQLocalMusicModelPtr localMusicModel() const { return m_localMusicModel; }
    TQStreamingMusicModelPtr musicModel() const { return m_musicModel; }
    // The details of the last look-ahead that fetched them.
    TQStreamingMusicModelPtr nextSongMusicModel() const;
    // The status as last reported.
    quint64 status() const { return m_status; }
    // The progress display's clock: it runs while something plays or waits.
    void startTimer() { m_progress.start(); }
    void stopTimer() { m_progress.stop(); }
    bool hasTimer() const { return m_progress.isRunning(); }
    // Looks at the engine's position now and tells it (progressChanged) when it moved.
    void progressMove();

signals:
    // The engine's status, as each report had it.
    void statusChanged(quint64 status);
    // A streamed track's details for the bar; `sounding`: it plays already, so its time stays.
    void detailsShown(const TQStreamingMusicModelPtr &details, bool sounding);
    // A local file for the bar, with what is known of it so far.
    void localFileShown(const TQLocalMusicModelPtr &entry, const TQLocalFileFacts &facts);
    // The rest of a chained local file's facts, read after it was shown.
    void localFileFactsRead(const TQLocalMusicModelPtr &entry, const TQLocalFileFacts &facts);
    // Where the track heard stands, in seconds; told when either changed.
    void progressChanged(double position, double duration);
    // The position shown goes back to the start (a stop, another track), drawn now.
    void progressReset();
    // The same, drawn with the bar's next change: the title or the state that comes with it.
    void progressZeroed();
    // The length of the track heard, in whole seconds.
    void durationChanged(qint64 seconds);
    // An entry that could not be played was passed over, and why.
    void entryGivenUp(const TQLocalMusicModelPtr &entry, const QString &why);
    // A modal alert for the user (not logged in, no quality the membership permits).
    void alertWanted(const QString &message);
    // The service allows no more devices online: the device alert, which may lead to the login.
    void deviceFull();
    // A short message for the user.
    void messageShown(const QString &message);

private:
    void startLocalFile(const TQLocalMusicModelPtr &entry, const TQLocalFileFacts &facts);
    void startSlices(const SliceInfoModelPtr &song);
    // The steps of a start: the details by music id, the slice index by index id.
    void fetchDetails(qint64 musicId);
    void fetchSliceIndex(qint64 indexId, bool hasMusicInfo);
    // A track whose details came: its quality, recently played, the slice index.
    void startDetails(const TQStreamingMusicModelPtr &details);
    // Stops the engine; what was looked ahead is dropped and the progress shown reset.
    void stopEngine();
    // A request of start `start` failed.
    void startFailed(quint64 start, const HTTPError &e);
    void retryStart();
    // The next or previous button.
    void stepByUser(bool forward);
    void backToStart(bool forward);
    void stepsPaused();
    void cancelRetry();
    // The track now started cannot be played: the next entry starts, as for an unreadable file.
    void skipUnplayable();
    // A track to record once it sounds; `started`: the engine has been given it already.
    void awaitRecent(qint64 musicId, qint64 indexId, const TQStreamingMusicModelPtr &details, bool started);
    // The engine is given the track awaited last (by its slice index).
    void recentStarted(qint64 indexId);
    // The details of a track fetched after it started: the pending record of that track takes them.
    void recentDetailsCame(qint64 musicId, const TQStreamingMusicModelPtr &details);
    void recentDetailsFailed(qint64 musicId);
    // The track the engine was given last has sounded.
    void recentSounded();
    // The same, when the engine has played some of it (before it is stopped for another start).
    void recentSoundedIfHeard();
    // Writes the records at the front that sounded and have their details.
    void writeRecent();
    void handleStatusChanged(quint64 status);
    void showDetails(const TQStreamingMusicModelPtr &details, bool sounding);
    void resetProgress();
    // The current road asks what follows the track it reads (chained under `after`).
    void lookAhead(quint64 token, quint64 after);
    // The track chained under `token` is heard.
    void nextHeard(quint64 token);
    void changeUIByNextSongInfo(quint64 token);
    // Local look-ahead: names the local file to follow the current one (none for a streamed or
    // missing entry), and makes it the current entry once the engine says it sounds.
    void offerNextLocalFile(quint64 token, quint64 after);
    void changeUIByNextLocalFile(quint64 token);

    TQPlayListInstance *m_queue;
    QXAudioEngine *m_engine;
    TQPlaybackRequests m_requests;
    TQLookAhead *m_lookAhead = nullptr;
    TQProgressClock m_progress;
    TQLocalMusicModelPtr m_localMusicModel;
    TQStreamingMusicModelPtr m_musicModel;
    quint64 m_status = 0;
    quint64 m_start = 0;                                 // changes with every start; late replies are dropped
    QHash<quint64, TQLocalMusicModelPtr> m_localFutures; // local files chained, by the engine's token
    quint64 m_chainsShown = 0;                           // chains of either road taken up
    QSet<const TQLocalMusicModel *> m_missingTried;      // entries tried in this run of skips
    TQLocalMusicModelPtr m_givenUpAhead;
    // The entry continuous play started, tried again while the service cannot be reached.
    struct Retry
    {
        TQLocalMusicModelPtr entry;
        int attempt = 0;
    };
    Retry m_retry;
    QTimer m_retryTimer{this}; // children: they move with the session to its thread
    int m_retryFirstMs = 1000;
    int m_retryMaxMs = 10000;
    QTimer m_stepTimer{this};       // runs from a click of the buttons until the clicks pause
    TQLocalMusicModelPtr m_stepped; // the entry a burst of clicks moved to, not started yet
    bool m_continuing = false;      // the start under way comes from continuous play
    bool m_retrying = false;        // ...and is a retry // the look-ahead's entry whose slices could not be had
    bool m_skipping = false;
    // The tracks recorded in recently played once they sound, in order, each with its own
    // details: the bar's may still be the last track's while this one's are on their way, and a
    // short track may end before its details come.
    struct PendingRecent
    {
        qint64 musicId = 0;
        qint64 indexId = 0;
        TQStreamingMusicModelPtr details;
        bool sounded = false;
        bool started = false; // the engine was given it
    };
    static constexpr size_t kRecentPending = 8;
    std::deque<PendingRecent> m_recent;
};
