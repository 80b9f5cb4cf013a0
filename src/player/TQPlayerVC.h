#pragma once
#include "models/SliceInfoModel.h"
#include "models/TQLocalMusicModel.h"
#include "models/TQStreamingMusicModel.h"
#include "player/QXStreamedAudioEngine.h"
#include "player/TQLocalFileProbe.h"
#include "player/TQPlayerBarState.h"
#include "player/TQProgressClock.h"
#include "player/bar/TQPlayerRoutes.h"
#include "player/bar/TQVolumnChangeDelegate.h"
#include "controls/bubble/TQPopViewDelegate.h"

#include <optional>
#include <QHash>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

class QWidget;
class TQPlayerBarView;
class TQPlayListAppearDelegate;
class TQLookAhead;
class TQSingleDetailView;

// The player controller: starts queue entries and catalogue tracks, looks ahead to the next
// entry so it follows without a gap, answers next/previous/mode, and keeps the bar's progress.
// The bar's views draw `bar()`; every decision lives here, drivable without pixels.
class TQPlayerVC : public QObject, public TQVolumnChangeDelegate, public TQPopViewDelegate
{
    Q_OBJECT
public:
    explicit TQPlayerVC(QObject *parent = nullptr);
    ~TQPlayerVC() override;

    // The one controller of the app, made on first use (on the main thread) and never deleted.
    // Tests may still make their own.
    static TQPlayerVC *shared();

    // The bar's view, built on the first call and parentless until the main window places it.
    // `lastWindowWidth` is read once, on that call: the title field is that width - 708 wide.
    TQPlayerBarView *view(int lastWindowWidth);
    // As above with the width of the application's last window.
    TQPlayerBarView *view();
    bool isViewLoaded() const { return !m_view.isNull(); }
    // The width of the application's last top-level window (0 when there is none).
    static int lastWindowWidth();

    // The main window: it answers showPlayList (the queue button).
    void setDelegate(TQPlayListAppearDelegate *delegate) { m_delegate = delegate; }
    TQPlayListAppearDelegate *delegate() const { return m_delegate; }
    void setRoutes(const TQPlayerRoutes &routes) { m_routes = routes; }
    const TQPlayerRoutes &routes() const { return m_routes; }

    // The bar's buttons.
    void pressed();
    void changeCollect();
    void bubble();
    void volumnClick(QWidget *sender);
    void playList();
    void infoList();
    // Options menu items by their place: 0 "升级会员", 1 "加入歌单", 2 "查看专辑".
    void menuOperation(int index);
    // A song list of the "加入歌单" submenu, by its place.
    void subMenuOperation(int index);
    void singleDetail() {}
    void singleDetailAgain();
    void InfoNotificationAction();
    void changeVolumn(double value) override;
    void popView(QWidget *view, qint64 index, const QString &string) override;
    void sliderAction() {}

    qint64 currentFilterIndex() const { return m_currentFilterIndex; }
    // The options menu of the last opening (null before the first).
    QMenu *popupMenu() const { return m_popupMenu; }
    QMenu *songMenuNames() const { return m_songMenuNames; }
    const QList<TQSongMenuModelPtr> &bottomNames() const { return m_bottomNames; }
    // The last now-playing overlay opened (null once it closed).
    TQSingleDetailView *deta() const;

    QXStreamedAudioEngine *player() const { return m_player; }
    TQLocalMusicModelPtr localMusicModel() const { return m_localMusicModel; }
    TQStreamingMusicModelPtr musicModel() const { return m_musicModel; }
    TQStreamingMusicModelPtr nextSongMusicModel() const;
    const TQPlayerBarState &bar() const { return m_bar; }

    // Starting a track.
    void playLocalMusic(const TQLocalMusicModelPtr &entry);
    void playMusicWithMusicId(qint64 musicId);
    void kwLoadData(const TQStreamingMusicModelPtr &details);
    void playMusicByIndexId(qint64 indexId, bool hasMusicInfo);
    void stopPlayNow();
    void stopPlayAndResetUI(bool reset);
    // `sounding`: the track plays already (its details came late), so its time stays as played.
    void changeUIByMusicModel(const TQStreamingMusicModelPtr &details, bool sounding = false);
    void changeUIByLocalMusicModel(const TQLocalMusicModelPtr &entry, const TQLocalFileFacts &facts = {});

    // Continuous play.
    bool getFutureSongInfo(quint64 token);
    void changeUIByNextSongInfo(quint64 token);
    // Local look-ahead: names the local file to follow the current one (none for a streamed
    // or missing entry), and makes it the current entry once the engine says it sounds.
    void offerNextLocalFile(quint64 token, quint64 after);
    void changeUIByNextLocalFile(quint64 token);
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
    bool hasTimer() const { return m_progress.isRunning(); }

    // Free-trial list.
    void playFreeTrail();

signals:
    void barChanged();
    // A message for the user that is not an alert of the tool layer (tests read it).
    void messageShown(const QString &message);

private:
    // Plays a local entry once its file was looked at; an unreadable one is skipped like a missing one.
    void startLocalFile(const TQLocalMusicModelPtr &entry, const TQLocalFileFacts &facts);
    void showDeviceFullAlert();
    void startSlices(const SliceInfoModelPtr &song, quint64 start);
    // The track now started cannot be played: the next entry starts, as for an unreadable file.
    void skipUnplayable();
    void awaitRecent(qint64 musicId, qint64 indexId, const TQStreamingMusicModelPtr &details);
    // The details of a track fetched after it started: the pending record of that track takes them.
    void recentDetailsCame(qint64 musicId, const TQStreamingMusicModelPtr &details);
    void recordRecentIfSounding();
    void setPlayImages(bool playing);
    void touchBar() { emit barChanged(); }
    // A toast for the user; also told to tests through messageShown.
    void showMessage(const QString &message);
    // The track now playing: the playable quality's id of the current details (0: none).
    qint64 currentMusicId() const;
    void addCurrentTrackToSongList(const TQSongMenuModelPtr &list);
    void openCurrentAlbum();

    void viewDidLoad();

    QPointer<TQPlayerBarView> m_view;
    TQPlayListAppearDelegate *m_delegate = nullptr;
    TQPlayerRoutes m_routes;
    qint64 m_currentFilterIndex = 0;
    QPointer<QMenu> m_popupMenu;
    QPointer<QMenu> m_songMenuNames;
    QList<TQSongMenuModelPtr> m_bottomNames;
    QPointer<QWidget> m_deta;
    QXStreamedAudioEngine *m_player = nullptr;
    TQLocalMusicModelPtr m_localMusicModel;
    TQStreamingMusicModelPtr m_musicModel;
    TQLookAhead *m_lookAhead = nullptr;
    TQPlayerBarState m_bar;
    TQProgressClock m_progress;
    quint64 m_start = 0;                   // changes with every start; late replies are dropped
    QHash<quint64, TQLocalMusicModelPtr> m_localFutures; // local files chained, by the engine's token
    quint64 m_chainsShown = 0; // chains of either road this bar has taken up
    QSet<const TQLocalMusicModel *> m_missingTried; // missing local files tried in this run of skips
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
