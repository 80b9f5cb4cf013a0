#include "player/TQPlayerVC.h"

#include "player/TQFreeTrialSongModel.h"
#include "player/TQGlobalDownloadQueue.h"
#include "player/TQLookAhead.h"
#include "player/TQPlayListAppearDelegate.h"
#include "player/TQPlayListInstance.h"
#include "player/bar/TQPlayerBarView.h"

#include "db/TQDBHelper.h"
#include "db/TQRecentListDB.h"
#include "foundation/ModelMapping.h"
#include "foundation/TQTool.h"
#include "net/TQHttpTool.h"
#include "platform/NSNotificationCenter.h"
#include "platform/TQFilePath.h"
#include "player/TQFFmpeg.h"
#include "player/TQLocalFileProbe.h"
#include "foundation/NSWindow.h" // the overlay header keeps a QPointer to one
#include "player/nowplaying/TQSingleDetailView.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QWindow>
#include <mutex>

namespace {
const char *kDeviceFull = "目前只支持三台设备终端同时在线，请确保您目前在线的设备数量。";

struct ModeImages { const char *normal; const char *hover; };
ModeImages modeImages(quint64 mode)
{
    switch (mode) {
    case 1: return {"icn_player_repeat_all_normal", "icn_player_repeat_all_hover"};
    case 2: return {"icn_player_shuffle_normal", "icn_player_shuffle_hover"};
    case 3: return {"icn_player_repeat_single_normal", "icn_player_repeat_single_hover"};
    default: return {"icn_player_sequence_normal", "icn_player_sequence_hover"};
    }
}
} // namespace

TQPlayerVC::TQPlayerVC(QObject *parent) : QObject(parent), m_progress(this, [this] { progressMove(); })
{
    m_player = new QXStreamedAudioEngine(this);
    m_lookAhead = new TQLookAhead(m_player, this);
    connect(m_lookAhead, &TQLookAhead::deviceFull, this, &TQPlayerVC::showDeviceFullAlert);
    // Details that came after their track was heard: the bar's track had none.
    connect(m_lookAhead, &TQLookAhead::detailsAfterChain, this, [this](const TQStreamingMusicModelPtr &d, qint64 musicId) {
        if (m_localMusicModel && m_musicModel == nullptr)
            m_musicModel = d;
        recentDetailsCame(musicId, d);
    });
    connect(m_player, &QXAudioEngine::statusChanged, this, &TQPlayerVC::handleStatusChanged, Qt::QueuedConnection);
    connect(m_player, &QXStreamedAudioEngine::durationChanged, this, &TQPlayerVC::setSongSliderDuration,
            Qt::QueuedConnection);
    connect(m_player, &QXStreamedAudioEngine::futureSongWanted, this,
            [this](quint64 token) { getFutureSongInfo(token); }, Qt::QueuedConnection);
    // Both roads report an end on this thread, already checked against later starts and stops.
    connect(m_player, &QXStreamedAudioEngine::trackEnded, this, [this] { playNext(nullptr); });
    connect(m_player, &QXStreamedAudioEngine::nextSongChained, this, &TQPlayerVC::changeUIByNextSongInfo,
            Qt::QueuedConnection);
    connect(m_player, &QXStreamedAudioEngine::sliceUnavailable, this, &TQPlayerVC::skipUnplayable,
            Qt::QueuedConnection);
    connect(m_player, &QXAudioEngine::nextLocalFileWanted, this, &TQPlayerVC::offerNextLocalFile, Qt::QueuedConnection);
    connect(m_player, &QXAudioEngine::localFileChained, this, &TQPlayerVC::changeUIByNextLocalFile,
            Qt::QueuedConnection);
    connect(TQPlayListInstance::sharedInstance(), &TQPlayListInstance::playRequested, this,
            &TQPlayerVC::playLocalMusic);
}

TQPlayerVC::~TQPlayerVC()
{
    stopTimer();
    // A view the main window took is the window's; one never placed is ours.
    if (m_view && !m_view->parent())
        delete m_view;
}

TQPlayerVC *TQPlayerVC::shared()
{
    static TQPlayerVC *instance = nullptr;
    static std::once_flag once;
    // Never deleted: it lives as long as the application.
    std::call_once(once, [] {
        instance = new TQPlayerVC;
        if (QCoreApplication *app = QCoreApplication::instance())
            instance->moveToThread(app->thread());
    });
    return instance;
}

int TQPlayerVC::lastWindowWidth()
{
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
    return view(m_view ? 0 : lastWindowWidth());
}

TQPlayerBarView *TQPlayerVC::view(int lastWindowWidth)
{
    if (!m_view) {
        m_view = new TQPlayerBarView(this, lastWindowWidth);
        viewDidLoad();
    }
    return m_view;
}

void TQPlayerVC::viewDidLoad()
{
    m_currentFilterIndex = 0;
    NSNotificationCenter *center = NSNotificationCenter::defaultCenter();
    center->addObserver(this, QStringLiteral("singleDetailAgain"), [this](const NSNotification &) { singleDetailAgain(); });
    center->addObserver(this, QStringLiteral("InfoNotification"), [this](const NSNotification &) { InfoNotificationAction(); });
}

void TQPlayerVC::showDeviceFullAlert()
{
    TQTool::showDeviceFullAlertWithMsg(QString::fromUtf8(kDeviceFull), [] {
        NSNotificationCenter::defaultCenter()->postNotificationName(QStringLiteral("DeviceFullLogin"));
    });
}

// --- Starting a track ---

void TQPlayerVC::playLocalMusic(const TQLocalMusicModelPtr &entry)
{
    stopPlayNow();
    if (!entry)
        return;
    const bool skipping = m_skipping;
    m_skipping = false;
    if (!skipping)
        m_missingTried.clear();
    m_localMusicModel = entry;
    ++m_start;
    if (entry->isStreamed()) {
        if (!TQTool::isLoginedByUserId()) {
            TQTool::showAlertWithMsg(QStringLiteral("请登录！"));
            return;
        }
        if (entry->indexId != 0)
            playMusicByIndexId(entry->indexId, false);
        else
            playMusicWithMusicId(entry->musicId);
        return;
    }
    TQPlayListInstance::sharedInstance()->noteStarted(entry);
    // The file is looked at off this thread: a FIFO, a device or a stalled drive never holds
    // the window. A later start drops the answer.
    const quint64 start = m_start;
    // A record of the library's lists carries no cover bytes (they are read as they are shown):
    // the bar takes the file's own picture.
    TQLocalFileProbe::probe(
        entry->localPath(), this,
        [this, entry, start](const TQLocalFileFacts &facts) {
            if (start == m_start)
                startLocalFile(entry, facts);
        },
        TQLocalFileProbe::kTimeoutMs, entry->image.isNull());
}

void TQPlayerVC::startLocalFile(const TQLocalMusicModelPtr &entry, const TQLocalFileFacts &facts)
{
    if (!facts.readable) {
        // Missing, or no file that can be read (a FIFO, a device): skipped alike.
        qDebug("本地音乐文件不存在");
        // Each entry is tried once per run of skips, so a queue of missing files ends.
        if (m_missingTried.contains(entry.get())) {
            m_missingTried.clear();
            showMessage(QStringLiteral("本地音乐文件不存在"));
            stopPlayAndResetUI(true);
            return;
        }
        m_missingTried.insert(entry.get());
        m_skipping = true;
        playNext(nullptr);
        m_skipping = false;
        return;
    }
    m_missingTried.clear();
    m_player->prepareToPlayDSD(entry->localPath(), facts.seconds);
    m_player->playDSD();
    changeUIByLocalMusicModel(entry, facts);
}

void TQPlayerVC::playMusicWithMusicId(qint64 musicId)
{
    const quint64 start = m_start;
    TQHttpTool::request_SongDetail(
        musicId,
        [this, start](const QJsonObject &reply) {
            if (start != m_start)
                return;
            auto d = ModelMapping::modelWithJSON<TQStreamingMusicModel>(reply.value(QStringLiteral("content")));
            if (d)
                kwLoadData(d);
        },
        [](const HTTPError &) {}, this);
}

void TQPlayerVC::kwLoadData(const TQStreamingMusicModelPtr &details)
{
    if (!details)
        return;
    changeUIByMusicModel(details);
    m_musicModel = details;
    const TQStreamingplayModelsModelPtr q = details->playableQuality();
    if (!q || q->indexId == 0) {
        TQTool::showAlertWithMsg(QStringLiteral("请升级会员等级"));
        return;
    }
    TQPlayListInstance::sharedInstance()->noteStarted(m_localMusicModel);
    // Recently played gets the track once it sounds.
    awaitRecent(q->musicId, q->indexId, details);
    playMusicByIndexId(q->indexId, true);
}

void TQPlayerVC::playMusicByIndexId(qint64 indexId, bool hasMusicInfo)
{
    const quint64 start = m_start;
    TQHttpTool::request_MusicSliceInfoWithIndex(
        indexId,
        [this, start, indexId, hasMusicInfo](const QJsonObject &reply) {
            if (start != m_start)
                return;
            const int code = TQLookAhead::resultCode(reply);
            if (code == 1301) {
                showDeviceFullAlert();
                return;
            }
            const QJsonValue content = reply.value(QStringLiteral("content"));
            if (!content.isObject())
                return;
            if (code != 1) {
                // An error reply is no slice index: say so and stay stopped.
                showMessage(QStringLiteral("获取歌曲信息失败"));
                return;
            }
            SliceInfoModelPtr s = SliceInfoModel::modelWithDict(content.toObject(), indexId);
            if (!s || !s->isValid() || !s->createSliceFilePaths()) {
                qWarning().noquote() << "track given up: the slice index of" << indexId << "cannot be used:"
                                     << (s ? s->invalidReason() : QStringLiteral("it is no object"));
                skipUnplayable();
                return;
            }
            startSlices(s, start);
            if (!hasMusicInfo) {
                // The slice index names the track: its details are fetched by that id.
                awaitRecent(s->musicId, indexId, nullptr);
                TQHttpTool::request_SongDetail(
                    s->musicId,
                    [this, start, s](const QJsonObject &r) {
                        if (start != m_start)
                            return;
                        auto d = ModelMapping::modelWithJSON<TQStreamingMusicModel>(r.value(QStringLiteral("content")));
                        if (!d)
                            return;
                        m_musicModel = d;
                        // The track sounds already: its time goes on from where it is, never
                        // back to 00:00 for a moment.
                        changeUIByMusicModel(d, m_player->isPlayingOrWaiting());
                        progressMove();
                        TQPlayListInstance::sharedInstance()->noteStarted(m_localMusicModel);
                        recentDetailsCame(s->musicId, d);
                    },
                    [](const HTTPError &) {}, this);
            }
        },
        [](const HTTPError &e) { qWarning() << "slice index request failed" << int(e.code); }, this);
}

void TQPlayerVC::startSlices(const SliceInfoModelPtr &song, quint64)
{
    TQGlobalDownloadQueue::sharedInstance()->addASong(song);
    stopPlayNow();
    m_player->prepareToPlaySong(song);
    m_player->play();
}

void TQPlayerVC::awaitRecent(qint64 musicId, qint64 indexId, const TQStreamingMusicModelPtr &details)
{
    m_recent = PendingRecent{musicId, indexId, details};
}

void TQPlayerVC::recentDetailsCame(qint64 musicId, const TQStreamingMusicModelPtr &details)
{
    if (!m_recent || m_recent->details || m_recent->musicId != musicId)
        return;
    m_recent->details = details;
    recordRecentIfSounding();
}

void TQPlayerVC::recordRecentIfSounding()
{
    if (!m_recent)
        return;
    if (m_player->status() == TQPlayerStatusPlaying)
        m_recent->sounded = true;
    if (!m_recent->sounded || !m_recent->details)
        return;
    const PendingRecent r = *std::exchange(m_recent, std::nullopt);
    const TQStreamingMusicModelPtr &d = r.details;
    // Written on the database's thread: a file another program holds locked must not hold the window.
    TQDBHelper::later([title = d->musicName, artist = d->artist, musicId = r.musicId, icon = d->icon,
                       albumId = d->albumId, indexId = r.indexId] {
        TQRecentListDB::SaveRecentPlayName(title, artist, musicId, QString(), icon, QByteArray(), albumId, indexId);
    });
}

void TQPlayerVC::stopPlayNow()
{
    stopTimer();
    m_player->playStop();
    // A chaining still on its way is for what was stopped.
    m_localFutures.clear();
    m_lookAhead->forget();
    m_bar.sliderValue = 0;
    m_bar.currentTime = QStringLiteral("00:00");
    touchBar();
}

void TQPlayerVC::stopPlayAndResetUI(bool reset)
{
    if (!m_player->isPlayingOrWaiting())
        return;
    m_player->playStop();
    if (reset)
        QTimer::singleShot(500, this, [this] {
            m_bar.currentTime = QStringLiteral("00:00");
            m_bar.sliderValue = 0;
            touchBar();
        });
}

void TQPlayerVC::changeUIByMusicModel(const TQStreamingMusicModelPtr &d, bool sounding)
{
    if (!d)
        return;
    m_bar.songName = d->musicName;
    m_bar.songArtist = d->singer;
    if (!sounding)
        m_bar.currentTime = m_bar.durationTime = QStringLiteral("00:00");
    m_bar.hiResVisible = d->isHiRes;
    m_bar.favouriteSelected = d->isFollow;
    m_bar.favouriteEnabled = true;
    m_bar.infoEnabled = true;
    for (const auto &q : d->playModels)
        if (q && q->selected) {
            m_bar.typeLabel = QStringLiteral("%1|%2").arg(q->format, q->bitrate);
            break;
        }
    m_bar.sliderDuration = qint64(d->duration);
    m_bar.iconUrl = d->icon;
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
    m_bar.currentTime = m_bar.durationTime = QStringLiteral("00:00");
    m_bar.hiResVisible = false;
    m_bar.favouriteEnabled = false;
    m_bar.infoEnabled = false;
    m_bar.sliderDuration = facts.seconds;
    m_bar.iconUrl.clear();
    m_bar.coverBytes = e->image.isNull() ? facts.cover : e->image;
    ++m_bar.coverGeneration;
    m_bar.typeLabel = facts.label;
    touchBar();
}

// --- Continuous play ---

bool TQPlayerVC::getFutureSongInfo(quint64 token)
{
    return m_lookAhead->ask(token);
}

TQStreamingMusicModelPtr TQPlayerVC::nextSongMusicModel() const
{
    return m_lookAhead->nextSongMusicModel();
}

void TQPlayerVC::changeUIByNextSongInfo(quint64 token)
{
    ++m_chainsShown;
    const TQLookAhead::Future f = m_lookAhead->take(token);
    if (!f.slices)
        return;
    m_musicModel = f.details;
    m_localMusicModel = f.entry;
    TQPlayListInstance::sharedInstance()->makeCurrent(f.entry);
    m_bar.sliderValue = 0;
    if (f.details)
        changeUIByMusicModel(f.details);
    awaitRecent(f.slices->musicId, f.slices->indexId, f.details);
    recordRecentIfSounding();
    // Its seconds count from now.
    progressMove();
}

void TQPlayerVC::offerNextLocalFile(quint64 token, quint64 after)
{
    // The file that ended its decoding may still be ahead of the device, not current yet:
    // what follows is chosen from it (once heard it is current and no longer kept here).
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    const TQLocalMusicModelPtr entry = queue->futureSongAfter(m_localFutures.value(after));
    // A streamed or missing entry starts afresh once this file has ended, as before.
    if (!entry || entry->isStreamed() || !TQFilePath::isRegularFile(entry->localPath())) {
        m_player->putNextLocalFile(QString(), token);
        return;
    }
    m_localFutures.insert(token, entry);
    m_player->putNextLocalFile(entry->localPath(), token);
}

void TQPlayerVC::changeUIByNextLocalFile(quint64 token)
{
    ++m_chainsShown;
    const TQLocalMusicModelPtr entry = m_localFutures.take(token);
    // Earlier look-aheads can no longer be chained.
    m_localFutures.removeIf([token](const auto &it) { return it.key() < token; });
    if (!entry)
        return;
    m_localMusicModel = entry;
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    queue->makeCurrent(entry);
    queue->noteStarted(entry);
    m_bar.sliderValue = 0;
    // The engine read the length while chaining; the format label is read off this thread.
    TQLocalFileFacts known;
    known.seconds = qint64(m_player->dsdDuration());
    changeUIByLocalMusicModel(entry, known);
    TQLocalFileProbe::probe(
        entry->localPath(), this,
        [this, entry](const TQLocalFileFacts &facts) {
            if (m_localMusicModel != entry)
                return;
            m_bar.typeLabel = facts.label;
            if (entry->image.isNull()) {
                m_bar.coverBytes = facts.cover;
                ++m_bar.coverGeneration;
            }
            touchBar();
        },
        TQLocalFileProbe::kTimeoutMs, entry->image.isNull());
    progressMove();
}

void TQPlayerVC::skipUnplayable()
{
    // Like a local file that cannot be read (its reason is logged where it was found): the next
    // entry starts, each entry tried once in a run of skips so that a queue of such tracks ends.
    const TQLocalMusicModelPtr entry = m_localMusicModel;
    const quint64 start = m_start;
    if (entry && !m_missingTried.contains(entry.get())) {
        m_missingTried.insert(entry.get());
        m_skipping = true;
        playNext(nullptr);
        m_skipping = false;
    }
    if (start != m_start)
        return;
    // Nothing follows it.
    m_missingTried.clear();
    showMessage(QStringLiteral("歌曲加载失败，请稍后再试"));
    stopPlayAndResetUI(true);
    handleStatusChanged();
}

void TQPlayerVC::setSongSliderDuration(qint64 seconds)
{
    m_bar.sliderDuration = seconds;
    touchBar();
}

void TQPlayerVC::playNext(QObject *sender)
{
    qDebug("############################play next");
    m_player->playStop();
    m_bar.sliderValue = 0;
    m_bar.currentTime = QStringLiteral("00:00");
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    const bool skipping = m_skipping;
    if (TQLocalMusicModelPtr e = queue->getNextLocalMusicModel()) {
        m_skipping = skipping;
        playLocalMusic(e);
        return;
    }
    if (sender && !queue->songsArr().isEmpty()) {
        queue->setCurrentPlayingIndex(0);
        qDebug("来自点击的下一首，从0播放了");
        playLocalMusic(queue->songsArr().first());
        return;
    }
    if (sender)
        qDebug("来自播放器的下一首，播放列表为空，停止播放");
    else
        qDebug("来自播放器的下一首，为空，停止播放了");
    stopPlayAndResetUI(true);
    // Stopped already: the bar says so now, not only once the status report comes round.
    handleStatusChanged();
}

void TQPlayerVC::playPrevious()
{
    m_player->playStop();
    m_bar.sliderValue = 0;
    m_bar.currentTime = QStringLiteral("00:00");
    touchBar();
    if (TQLocalMusicModelPtr e = TQPlayListInstance::sharedInstance()->getPrevLocalMusicModel())
        playLocalMusic(e);
}

void TQPlayerVC::changePlayMode()
{
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    queue->setPlaylistMode(TQPlayListModeNext(queue->playlistMode()));
    const ModeImages img = modeImages(queue->playlistMode());
    m_bar.modeNormalImage = QString::fromLatin1(img.normal);
    m_bar.modeHoverImage = QString::fromLatin1(img.hover);
    touchBar();
}

void TQPlayerVC::setPlayImages(bool playing)
{
    m_bar.playNormalImage = playing ? QStringLiteral("icn_player_pause_normal") : QStringLiteral("icn_player_play_normal");
    m_bar.playHoverImage = playing ? QStringLiteral("icn_player_pause_hover") : QStringLiteral("icn_player_play_hover");
}

void TQPlayerVC::handleStatusChanged()
{
    const quint64 s = m_player->status();
    if (m_player->isPlayingOrWaiting()) {
        qDebug("start timer now!!!!");
        // The look first: the time the timer's first look draws goes with it.
        setPlayImages(true);
        startTimer();
    } else {
        qDebug("stop timer now!!!!");
        setPlayImages(false);
        stopTimer();
    }
    if (s == TQPlayerStatusStopped) {
        m_bar.sliderValue = 0;
        qDebug("stop timer now2222!!!!");
    }
    if (s == TQPlayerStatusPlaying) {
        recordRecentIfSounding();
        // Something plays: a run of skipped entries is over.
        if (!m_skipping)
            m_missingTried.clear();
        // Its time shows from where it plays now (after a wait, a pause or a seek).
        progressMove();
    }
    touchBar();
}

void TQPlayerVC::startTimer()
{
    m_progress.start();
}

void TQPlayerVC::stopTimer()
{
    m_progress.stop();
}

void TQPlayerVC::progressMove()
{
    if (!m_player->isPlayingOrWaiting()) {
        // Nothing moves (the status report that ends the timer is on its way).
        m_progress.lookLater();
        return;
    }
    // Chained already, but the next track's title is still on its way here: its time waits for it,
    // so the bar never shows this track's title with the next one's time.
    if (m_player->chainsTaken() != m_chainsShown) {
        m_progress.lookSoon();
        return;
    }
    const double p = m_player->progress();
    const double d = m_player->duration();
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
    if (TQSingleDetailView *overlay = deta())
        overlay->setProgress(p, d);
    m_progress.shown(p);
}

QString TQPlayerVC::GetTime(qint64 s)
{
    return QString::asprintf("%02lld:%02lld", s / 60, s % 60);
}

void TQPlayerVC::sliderMoved(double value)
{
    qDebug("%f", value);
    m_player->setProgress(value);
    // The label goes where the bar went, at once.
    progressMove();
    // A track of no known length does not seek: the line goes back to what the bar shows.
    if (m_player->duration() <= 0)
        touchBar();
}

// --- Free trial ---

void TQPlayerVC::playFreeTrail()
{
    TQHttpTool::request_freeTrialPlayListSuccess(
        [](const QJsonObject &reply) {
            if (reply.value(QStringLiteral("result")).toObject().value(QStringLiteral("code")).toVariant().toString()
                != QLatin1String("1")) {
                TQTool::showAlertWithMsg(QStringLiteral("获取试听歌曲错误"));
                return;
            }
            const QList<TQLocalMusicModelPtr> entries = TQFreeTrialSongModel::queueEntries(
                reply.value(QStringLiteral("content")).toObject().value(QStringLiteral("items")).toArray());
            TQPlayListInstance::sharedInstance()->addSongs(entries, 0, true);
        },
        [](const HTTPError &e) { qWarning() << "free-trial list request failed" << int(e.code); }, this);
}
