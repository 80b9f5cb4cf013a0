/*
 * Mirrors the playback session into one TQPlayerBarState, m_bar, and has the bar's views redraw
 * from it. follow() connects the session's signals; the handlers change fields of m_bar and then
 * emit barChanged through touchBar(), so several fields change in one redraw. Calls from the bar
 * go the other way, mostly straight to the session, and their effects come back as signals. The
 * view is built on demand and may be missing while m_bar is already being kept up to date.
 */
#include "player/TQPlayerVC.h"
#include "platform/TQLongLived.h"

#include "player/TQPlayListInstance.h"
#include "player/bar/TQPlayerBarView.h"

#include "foundation/NSWindow.h" // the overlay header keeps a QPointer to one
#include "foundation/TQTool.h"
#include "platform/NSNotificationCenter.h"
#include "player/nowplaying/TQSingleDetailView.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <mutex>

namespace {
const char *kDeviceFull = "目前只支持三台设备终端同时在线，请确保您目前在线的设备数量。";

struct ModeImages
{
    const char *normal;
    const char *hover;
};
// Mode 0 and any value without a case get the sequence images, the pair TQPlayerBarState starts
// with. The names are string literals, so the returned pointers stay valid.
ModeImages modeImages(quint64 mode)
{
    switch (mode) {
    case 1:
        return {"icn_player_repeat_all_normal", "icn_player_repeat_all_hover"};
    case 2:
        return {"icn_player_shuffle_normal", "icn_player_shuffle_hover"};
    case 3:
        return {"icn_player_repeat_single_normal", "icn_player_repeat_single_hover"};
    default:
        return {"icn_player_sequence_normal", "icn_player_sequence_hover"};
    }
}
} // namespace

TQPlayerVC::TQPlayerVC(QObject *parent)
    : QObject(parent)
    , m_session(new TQPlaybackSession(TQPlayListInstance::sharedInstance(), new QXAudioEngine,
                                      TQPlaybackRequests::service(), this))
{
    follow();
}

TQPlayerVC::TQPlayerVC(TQPlaybackSession *session, QObject *parent) : QObject(parent), m_session(session)
{
    follow();
}

// Every connection has `this` as its receiver or context, so Qt drops them when the controller is
// destroyed and a session that outlives it calls nothing dead.
void TQPlayerVC::follow()
{
    TQPlaybackSession *s = m_session;
    connect(s, &TQPlaybackSession::statusChanged, this, &TQPlayerVC::statusChanged);
    connect(s, &TQPlaybackSession::detailsShown, this, &TQPlayerVC::changeUIByMusicModel);
    connect(s, &TQPlaybackSession::localFileShown, this, &TQPlayerVC::changeUIByLocalMusicModel);
    connect(s, &TQPlaybackSession::localFileFactsRead, this, &TQPlayerVC::showLocalFileFacts);
    connect(s, &TQPlaybackSession::progressChanged, this, &TQPlayerVC::showProgress);
    connect(s, &TQPlaybackSession::progressReset, this, &TQPlayerVC::resetProgress);
    connect(s, &TQPlaybackSession::progressZeroed, this, &TQPlayerVC::zeroProgress);
    connect(s, &TQPlaybackSession::durationChanged, this, &TQPlayerVC::setSongSliderDuration);
    connect(s, &TQPlaybackSession::alertWanted, this, [](const QString &m) { TQTool::showAlertWithMsg(m); });
    connect(s, &TQPlaybackSession::deviceFull, this, &TQPlayerVC::showDeviceFullAlert);
    connect(s, &TQPlaybackSession::messageShown, this, &TQPlayerVC::showMessage);
}

// m_view is a QPointer: a view already deleted by its window reads as null here and is not deleted
// twice.
TQPlayerVC::~TQPlayerVC()
{
    // A view the main window took is the window's; one never placed is ours.
    if (m_view && !m_view->parent())
        delete m_view;
}

namespace {
// Never deleted: it lives as long as the application.
TQPlayerVC *createBar(TQPlaybackSession *session)
{
    auto *bar = new TQPlayerVC(session);
    // Made from another thread, the controller moves to the application's thread, so signals from
    // elsewhere are queued to it there. Qt refuses to move an object that has a parent, which is
    // why none is passed above.
    if (QCoreApplication *app = QCoreApplication::instance())
        bar->moveToThread(app->thread());
    return bar;
}
} // namespace

TQPlayerVC *TQPlayerVC::make(TQPlaybackSession *session)
{
    return TQLongLived<TQPlayerVC>::make([session] { return createBar(session); });
}

TQPlayerVC *TQPlayerVC::shared()
{
    // The shared session is asked for inside the lambda, so it is touched only if the controller
    // really has to be made.
    return TQLongLived<TQPlayerVC>::get("TQPlayerVC", [] { return createBar(TQPlaybackSession::shared()); });
}

int TQPlayerVC::lastWindowWidth()
{
    // Searched from the back, skipping hidden windows and types such as popups and tooltips. With
    // a main window 1200 wide, then a visible dialog 400 wide, then a tooltip, the answer is 400.
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        const Qt::WindowType type = (*it)->type();
        if ((*it)->isVisible() && (type == Qt::Window || type == Qt::Dialog))
            return (*it)->width();
    }
    return 0;
}

TQPlayerBarView *TQPlayerVC::view()
{
    // Once the view exists the width is ignored, so 0 stands in and the windows are not searched.
    return view(m_view ? 0 : lastWindowWidth());
}

TQPlayerBarView *TQPlayerVC::view(int lastWindowWidth)
{
    if (!m_view) {
        // m_view is still null while this constructor runs: a call to view() from inside it would
        // start building a second view.
        m_view = new TQPlayerBarView(this, lastWindowWidth);
        viewDidLoad();
    }
    return m_view;
}

void TQPlayerVC::viewDidLoad()
{
    m_currentFilterIndex = 0;
    NSNotificationCenter *center = NSNotificationCenter::defaultCenter();
    center->addObserver(this, QStringLiteral("singleDetailAgain"),
                        [this](const NSNotification &) { singleDetailAgain(); });
    center->addObserver(this, QStringLiteral("InfoNotification"),
                        [this](const NSNotification &) { InfoNotificationAction(); });
}

void TQPlayerVC::showDeviceFullAlert()
{
    // The callback captures nothing, so it may run even after the controller is gone.
    TQTool::showDeviceFullAlertWithMsg(QString::fromUtf8(kDeviceFull), [] {
        NSNotificationCenter::defaultCenter()->postNotificationName(QStringLiteral("DeviceFullLogin"));
    });
}

QXAudioEngine *TQPlayerVC::player() const
{
    return m_session->engine();
}

TQLocalMusicModelPtr TQPlayerVC::localMusicModel() const
{
    return m_session->localMusicModel();
}

TQStreamingMusicModelPtr TQPlayerVC::musicModel() const
{
    return m_session->musicModel();
}

TQStreamingMusicModelPtr TQPlayerVC::nextSongMusicModel() const
{
    return m_session->nextSongMusicModel();
}

// --- What the session decides ---

void TQPlayerVC::playLocalMusic(const TQLocalMusicModelPtr &entry)
{
    m_session->playLocalMusic(entry);
}

void TQPlayerVC::playMusicWithMusicId(qint64 musicId)
{
    m_session->playMusicWithMusicId(musicId);
}

void TQPlayerVC::kwLoadData(const TQStreamingMusicModelPtr &details)
{
    m_session->kwLoadData(details);
}

void TQPlayerVC::playMusicByIndexId(qint64 indexId, bool hasMusicInfo)
{
    m_session->playMusicByIndexId(indexId, hasMusicInfo);
}

void TQPlayerVC::stopPlayNow()
{
    m_session->stopPlayNow();
}

void TQPlayerVC::stopPlayAndResetUI(bool reset)
{
    m_session->stopPlayAndResetUI(reset);
}

void TQPlayerVC::playNext(QObject *sender)
{
    // The session learns only whether there was a sender, not which object it was.
    m_session->playNext(sender != nullptr);
}

void TQPlayerVC::playPrevious()
{
    m_session->playPrevious();
}

void TQPlayerVC::startTimer()
{
    m_session->startTimer();
}

void TQPlayerVC::stopTimer()
{
    m_session->stopTimer();
}

bool TQPlayerVC::hasTimer() const
{
    return m_session->hasTimer();
}

void TQPlayerVC::progressMove()
{
    m_session->progressMove();
}

double TQPlayerVC::landing(double fraction) const
{
    return m_session->landing(fraction);
}

// The value is not stored here: m_bar keeps the old one until a progress report or a reset
// replaces it.
void TQPlayerVC::sliderMoved(double value)
{
    m_session->seek(value);
    // A track of no known length does not seek: the line goes back to what the bar shows.
    if (player()->duration() <= 0)
        touchBar();
}

void TQPlayerVC::playFreeTrail()
{
    m_session->playFreeTrail();
}

// --- Drawing what it says ---

void TQPlayerVC::resetProgress()
{
    zeroProgress();
    touchBar();
}

// Changes the state without a redraw. resetProgress() adds one; when progressZeroed calls this
// directly, the zeros show with the next barChanged. The duration label is left as it is.
void TQPlayerVC::zeroProgress()
{
    m_bar.sliderValue = 0;
    m_bar.currentTime = QStringLiteral("00:00");
}

void TQPlayerVC::changeUIByMusicModel(const TQStreamingMusicModelPtr &d, bool sounding)
{
    if (!d)
        return;
    m_bar.songName = d->musicName;
    m_bar.songArtist = d->singer;
    if (!sounding) {
        // A track not heard yet is drawn from its start, in the same change as its title.
        m_bar.sliderValue = 0;
        m_bar.currentTime = m_bar.durationTime = QStringLiteral("00:00");
    }
    m_bar.hiResVisible = d->isHiRes;
    m_bar.favouriteSelected = d->isFollow;
    m_bar.favouriteEnabled = true;
    m_bar.infoEnabled = true;
    // The first selected quality gives the label, and null entries are skipped: format "flac" and
    // bitrate "1411" become "flac|1411".
    for (const auto &q : d->playModels)
        if (q && q->selected) {
            m_bar.typeLabel = QStringLiteral("%1|%2").arg(q->format, q->bitrate);
            break;
        }
    m_bar.sliderDuration = qint64(d->duration);
    m_bar.iconUrl = d->icon;
    // Bytes left from a local file would otherwise be drawn for a streamed track whose icon is
    // empty, instead of the placeholder.
    m_bar.coverBytes.clear();
    ++m_bar.coverGeneration;
    touchBar();
}

void TQPlayerVC::changeUIByLocalMusicModel(const TQLocalMusicModelPtr &e, const TQLocalFileFacts &facts)
{
    if (!e)
        return;
    m_bar.songName = e->title;
    m_bar.songArtist = e->artist;
    m_bar.sliderValue = 0;
    m_bar.currentTime = m_bar.durationTime = QStringLiteral("00:00");
    m_bar.hiResVisible = false;
    m_bar.favouriteEnabled = false;
    m_bar.infoEnabled = false;
    m_bar.sliderDuration = facts.seconds;
    // A URL left from a streamed track would win over the local file's bytes.
    m_bar.iconUrl.clear();
    // The entry's own picture comes before the one read from the file. The test is for null, so an
    // empty but non-null array still counts as its own.
    m_bar.coverBytes = e->image.isNull() ? facts.cover : e->image;
    ++m_bar.coverGeneration;
    m_bar.typeLabel = facts.label;
    touchBar();
}

// Fills in the label and cover without touching the title or progress, so it can come while the
// track is heard. coverGeneration moves only when the cover is replaced. `entry` must not be null.
void TQPlayerVC::showLocalFileFacts(const TQLocalMusicModelPtr &entry, const TQLocalFileFacts &facts)
{
    m_bar.typeLabel = facts.label;
    if (entry->image.isNull()) {
        m_bar.coverBytes = facts.cover;
        ++m_bar.coverGeneration;
    }
    touchBar();
}

void TQPlayerVC::setSongSliderDuration(qint64 seconds)
{
    m_bar.sliderDuration = seconds;
    touchBar();
}

void TQPlayerVC::changePlayMode()
{
    TQPlayListInstance *queue = m_session->queue();
    queue->setPlaylistMode(TQPlayListModeNext(queue->playlistMode()));
    // Read back from the queue after the change, so the images follow the mode it really holds;
    // mode 2, for instance, gives the shuffle pair.
    const ModeImages img = modeImages(queue->playlistMode());
    m_bar.modeNormalImage = QString::fromLatin1(img.normal);
    m_bar.modeHoverImage = QString::fromLatin1(img.hover);
    touchBar();
}

void TQPlayerVC::setPlayImages(bool playing)
{
    m_bar.playNormalImage = playing ? QStringLiteral("icn_player_pause_normal")
                                    : QStringLiteral("icn_player_play_normal");
    m_bar.playHoverImage = playing ? QStringLiteral("icn_player_pause_hover") : QStringLiteral("icn_player_play_hover");
}

// Waiting and flushing keep the pause image, so the button does not flicker during a short gap.
// Only a stop sends the slider to zero; a pause leaves it in place.
void TQPlayerVC::statusChanged(quint64 status)
{
    setPlayImages(TQPlayerStatusIsPlayingOrWaiting(status));
    if (status == TQPlayerStatusStopped)
        m_bar.sliderValue = 0;
    touchBar();
}

void TQPlayerVC::showProgress(double p, double d)
{
    // A position of 30 in 120 seconds gives 0.25, and an unknown length gives 0 instead of a
    // division by zero. A float fits a double exactly, so an unchanged value compares equal to the
    // stored one below.
    const float value = d > 0 ? float(p / d) : 0;
    const QString current = GetTime(qint64(p));
    const QString duration = GetTime(qint64(d));
    // The short looks while nothing moves draw nothing new.
    if (value != m_bar.sliderValue || current != m_bar.currentTime || duration != m_bar.durationTime) {
        m_bar.sliderValue = value;
        m_bar.currentTime = current;
        m_bar.durationTime = duration;
        touchBar();
    }
    // The overlay gets every report, even one that changes nothing in the bar.
    if (TQSingleDetailView *overlay = deta())
        overlay->setProgress(p, d);
}

QString TQPlayerVC::GetTime(qint64 s)
{
    // Minutes are not carried into hours: 75 gives "01:15" and 3700 gives "61:40".
    return QString::asprintf("%02lld:%02lld", s / 60, s % 60);
}
