#pragma once
#include "controls/bubble/TQPopViewDelegate.h"
#include "models/TQLocalMusicModel.h"
#include "models/TQSongMenuModel.h"
#include "models/TQStreamingMusicModel.h"
#include "player/TQLocalFileProbe.h"
#include "player/TQPlaybackSession.h"
#include "player/TQPlayerBarState.h"
#include "player/bar/TQVolumnChangeDelegate.h"
#include "player/engine/QXAudioEngine.h"

#include <QMenu>
#include <QObject>
#include <QPointer>

class QWidget;
class TQPlayerBarView;
class TQPlayListAppearDelegate;
class TQSingleDetailView;

// The player bar's controller: it draws what the playback session says (the track heard, its
// progress, the status) into `bar()`, which the bar's views draw, and turns the bar's buttons,
// menus and popovers into the session's operations. What plays is the session's decision; the
// operations of the same names here forward to it.
class TQPlayerVC : public QObject, public TQVolumnChangeDelegate, public TQPopViewDelegate
{
    Q_OBJECT
public:
    // With a session of its own (its own engine, the shared queue, the service).
    explicit TQPlayerVC(QObject *parent = nullptr);
    // Drawing `session`, which it does not own.
    explicit TQPlayerVC(TQPlaybackSession *session, QObject *parent = nullptr);
    ~TQPlayerVC() override;

    // The one controller of the app, over `session`: made by the composition root (TQAppObjects)
    // on the main thread and never deleted. Tests may still make their own.
    static TQPlayerVC *make(TQPlaybackSession *session);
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

    TQPlaybackSession *session() const { return m_session; }
    QXAudioEngine *player() const;
    TQLocalMusicModelPtr localMusicModel() const;
    TQStreamingMusicModelPtr musicModel() const;
    TQStreamingMusicModelPtr nextSongMusicModel() const;
    const TQPlayerBarState &bar() const { return m_bar; }

    // Starting a track (the session's).
    void playLocalMusic(const TQLocalMusicModelPtr &entry);
    void playMusicWithMusicId(qint64 musicId);
    void kwLoadData(const TQStreamingMusicModelPtr &details);
    void playMusicByIndexId(qint64 indexId, bool hasMusicInfo);
    void stopPlayNow();
    void stopPlayAndResetUI(bool reset);
    // The bar shows a streamed track; `sounding`: the track plays already (its details came
    // late), so its time stays as played.
    void changeUIByMusicModel(const TQStreamingMusicModelPtr &details, bool sounding = false);
    void changeUIByLocalMusicModel(const TQLocalMusicModelPtr &entry, const TQLocalFileFacts &facts = {});

    // Continuous play.
    void setSongSliderDuration(qint64 seconds);
    void playNext(QObject *sender);
    void playPrevious();
    void changePlayMode();
    void startTimer();
    void stopTimer();
    void progressMove();
    static QString GetTime(qint64 seconds);
    void sliderMoved(double value);
    // Where a seek to `fraction` of the bar lands, in seconds; negative while nothing plays.
    double landing(double fraction) const;
    bool hasTimer() const;

    // Free-trial list.
    void playFreeTrail();

signals:
    void barChanged();
    // A message for the user that is not an alert of the tool layer (tests read it).
    void messageShown(const QString &message);

private:
    void follow();
    void showDeviceFullAlert();
    void setPlayImages(bool playing);
    void statusChanged(quint64 status);
    void showProgress(double position, double duration);
    void resetProgress();
    void zeroProgress();
    void showLocalFileFacts(const TQLocalMusicModelPtr &entry, const TQLocalFileFacts &facts);
    void touchBar() { emit barChanged(); }
    // A toast for the user; also told to tests through messageShown.
    void showMessage(const QString &message);
    // The track now playing: the playable quality's id of the current details (0: none).
    qint64 currentMusicId() const;
    void addCurrentTrackToSongList(const TQSongMenuModelPtr &list);
    void openCurrentAlbum();

    void viewDidLoad();

    TQPlaybackSession *m_session = nullptr;
    QPointer<TQPlayerBarView> m_view;
    TQPlayListAppearDelegate *m_delegate = nullptr;
    qint64 m_currentFilterIndex = 0;
    QPointer<QMenu> m_popupMenu;
    QPointer<QMenu> m_songMenuNames;
    QList<TQSongMenuModelPtr> m_bottomNames;
    QPointer<QWidget> m_deta;
    TQPlayerBarState m_bar;
};
