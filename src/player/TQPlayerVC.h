#pragma once
#include "net/models/SliceInfoModel.h"
#include "net/models/TQLocalMusicModel.h"
#include "net/models/TQStreamingMusicModel.h"
#include "player/QXStreamedAudioEngine.h"
#include "player/TQPlayerBarState.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>

// The player controller: starts queue entries and catalogue tracks, looks ahead to the next
// entry so it follows without a gap, answers next/previous/mode, and keeps the bar's progress.
// The bar's views draw `bar()`; every decision lives here, drivable without pixels.
class TQPlayerVC : public QObject
{
    Q_OBJECT
public:
    explicit TQPlayerVC(QObject *parent = nullptr);
    ~TQPlayerVC() override;

    QXStreamedAudioEngine *player() const { return m_player; }
    TQLocalMusicModelPtr localMusicModel() const { return m_localMusicModel; }
    TQStreamingMusicModelPtr musicModel() const { return m_musicModel; }
    TQStreamingMusicModelPtr nextSongMusicModel() const { return m_nextSongMusicModel; }
    const TQPlayerBarState &bar() const { return m_bar; }

    // Starting a track.
    void playLocalMusic(const TQLocalMusicModelPtr &entry);
    void playMusicWithMusicId(qint64 musicId);
    void kwLoadData(const TQStreamingMusicModelPtr &details);
    void playMusicByIndexId(qint64 indexId, bool hasMusicInfo);
    void stopPlayNow();
    void stopPlayAndResetUI(bool reset);
    void changeUIByMusicModel(const TQStreamingMusicModelPtr &details);
    void changeUIByLocalMusicModel(const TQLocalMusicModelPtr &entry);

    // Continuous play.
    bool getFutureSongInfo(quint64 token);
    void changeUIByNextSongInfo(quint64 token);
    void setSongSliderDuration(qint64 seconds);
    void playNext(QObject *sender);
    void playPrevious();
    void changePlayMode();
    void handleStatusChanged();
    void startTimer();
    void stopTimer();
    void progressMove();
    static QString GetTime(qint64 seconds);
    void sliderMoved(double value);
    bool hasTimer() const { return m_timer != nullptr; }

    // Free-trial list.
    void playFreeTrail();

signals:
    void barChanged();
    // A message for the user that is not an alert of the tool layer (tests read it).
    void messageShown(const QString &message);

private:
    struct Future
    {
        TQLocalMusicModelPtr entry;
        TQStreamingMusicModelPtr details;
        SliceInfoModelPtr slices;
    };
    static int resultCode(const QJsonObject &reply);
    void showDeviceFullAlert();
    void startSlices(const SliceInfoModelPtr &song, quint64 start);
    void recordRecentIfSounding();
    void futureFromSliceIndex(quint64 token, qint64 indexId, const TQLocalMusicModelPtr &entry,
                              const TQStreamingMusicModelPtr &details);
    void setPlayImages(bool playing);
    void touchBar() { emit barChanged(); }

    QXStreamedAudioEngine *m_player = nullptr;
    TQLocalMusicModelPtr m_localMusicModel;
    TQStreamingMusicModelPtr m_musicModel;
    TQStreamingMusicModelPtr m_nextSongMusicModel;
    TQPlayerBarState m_bar;
    QTimer *m_timer = nullptr;
    quint64 m_start = 0;                   // changes with every start; late replies are dropped
    QHash<quint64, Future> m_futures;      // look-aheads by the engine's track token
    QSet<const TQLocalMusicModel *> m_missingTried; // missing local files tried in this run of skips
    bool m_skipping = false;
    // The track recorded in recently played once it sounds.
    bool m_recentPending = false;
    qint64 m_recentMusicId = 0;
    qint64 m_recentIndexId = 0;
};
