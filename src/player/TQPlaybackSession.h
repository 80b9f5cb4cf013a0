#pragma once
// What plays, decided without a widget: the session starts queue entries and catalogue tracks on
// the engine (details, quality, slice index), looks ahead so that the next entry follows without a
// gap, skips what cannot be played, answers next and previous by the queue's mode, records what
// was heard in recently played, and says which track is heard and how far it is. It is given the
// queue, the engine and the service's requests by whoever makes it, and tells what happens by
// signals that carry their state, so that no reader has to ask afterwards and read a newer one.
// The bar's controller draws what it says.
#include "net/models/SliceInfoModel.h"
#include "net/models/TQLocalMusicModel.h"
#include "net/models/TQStreamingMusicModel.h"
#include "player/TQLocalFileProbe.h"
#include "player/TQPlaybackRequests.h"
#include "player/TQProgressClock.h"

#include <QHash>
#include <QObject>
#include <QSet>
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

    // The application's: the shared queue, an engine of its own and the service, made on first use
    // and never deleted. Tests may make their own.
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

    // --- Continuous play and the transport ---
    // `byUser`: the next button (from the first entry again past the last); else the end of a track.
    void playNext(bool byUser);
    void playPrevious();
    // The play button: pause, resume, or start the queue's current entry when stopped.
    void playOrPause();
    // Seeks to a fraction 0..1 of the track heard.
    void seek(double fraction);
    // Where a seek to `fraction` lands, in seconds of the track heard.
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
    // The position shown goes back to the start (a stop, another track).
    void progressReset();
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
    // The track now started cannot be played: the next entry starts, as for an unreadable file.
    void skipUnplayable();
    void awaitRecent(qint64 musicId, qint64 indexId, const TQStreamingMusicModelPtr &details);
    // The details of a track fetched after it started: the pending record of that track takes them.
    void recentDetailsCame(qint64 musicId, const TQStreamingMusicModelPtr &details);
    void recordRecentIfSounding(bool playing);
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
    quint64 m_start = 0;                   // changes with every start; late replies are dropped
    QHash<quint64, TQLocalMusicModelPtr> m_localFutures; // local files chained, by the engine's token
    quint64 m_chainsShown = 0; // chains of either road taken up
    QSet<const TQLocalMusicModel *> m_missingTried; // entries tried in this run of skips
    bool m_skipping = false;
    // The track recorded in recently played once it sounds, with its own details: the bar's may
    // still be the last track's while this one's are on their way.
    struct PendingRecent
    {
        qint64 musicId = 0;
        qint64 indexId = 0;
        TQStreamingMusicModelPtr details;
        bool sounded = false; // a short track may end before its details come
    };
    std::optional<PendingRecent> m_recent;
};
