// From a queue of streamed tracks to PCM at the (null, virtual-clock) sink, against the
// in-process local service: requests, quality rule, device limit, logged out, free trial,
// and output continuous sample by sample across slice and track joins.
#include "NetworkWatch.h"
#include "TestHome.h"
#include "db/TQPlayListDB.h"
#include "helper_StreamedLinks.h"
#include "helper_playback_pcm.h"

#include "LocalService.h"
#include "LocalServiceStack.h"
#include "db/TQRecentListDB.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQUserManager.h"
#include "platform/NSNotificationCenter.h"
#include "platform/NSUserDefaults.h"
#include "platform/TQAlertPresenter.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioQueue.h"
#include "player/TQGlobalDownloadQueue.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlayerVC.h"
#include "player/TQSliceFetch.h"
#include "slices/SliceServer.h"

#include "platform/TQQueuedCall.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QThread>
#include <atomic>

namespace {
// Lines that say a track was given up, and the warnings of our log (what reaches standard error
// unless asked for more), from any thread.
std::atomic<int> g_givenUp{0}, g_warnings{0};
// Lines that say the slice cache's disk is full, and that it has room again.
std::atomic<int> g_diskFull{0}, g_diskRoom{0};
QtMessageHandler g_previousHandler = nullptr;
void countGivenUp(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("track given up:")))
        ++g_givenUp;
    if (message.startsWith(QLatin1String("slice cache: the disk is full")))
        ++g_diskFull;
    if (message.startsWith(QLatin1String("slice cache: there is room on the disk again")))
        ++g_diskRoom;
    if ((type == QtWarningMsg || type == QtCriticalMsg) && context.category
        && qstrncmp(context.category, "cw.", 3) == 0)
        ++g_warnings;
    g_previousHandler(type, context, message);
}

constexpr qint64 kAria = 3000000001;      // quality 700001: 4 slices of 286720 frames, 96 kHz
constexpr qint64 kVariatio = 3000000002;  // quality 700003: 3 slices
constexpr qint64 kVariatio2 = 3000000003; // quality 4000000004 (past 32 bits): 3 slices
constexpr qint64 kLocked = 3000000011;    // only a PLUS quality is selected
constexpr qint64 kSliceFrames = 70 * 4096;

TQLocalMusicModelPtr entry(qint64 musicId, qint64 indexId = 0)
{
    auto m = std::make_shared<TQLocalMusicModel>();
    m->musicId = musicId;
    m->indexId = indexId;
    m->title = QStringLiteral("t%1").arg(musicId ? musicId : indexId);
    return m;
}

SliceFault sliceFault(int delayMs, int failTimes, int dropTimes)
{
    SliceFault f;
    f.delayMs = delayMs;
    f.failTimes = failTimes;
    f.dropTimes = dropTimes;
    return f;
}
} // namespace

class TestStreamedE2E : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void twoTracksPlayContinuously();
    void recentRowTakesItsOwnTracksDetails();
    void chainOfAStoppedQueueIsDropped();
    void modeChoosesTheFollowingTrack_data();
    void modeChoosesTheFollowingTrack();
    void indexIdEntryAsksSliceIndexFirst();
    void startingATrackAddsNoStoredRow_data();
    void startingATrackAddsNoStoredRow();
    void slowAndFailingSlices_data();
    void slowAndFailingSlices();
    void seekIntoSliceNotYetDownloaded();
    void pauseAndResumeBeforeFirstSlice();
    void qualityRuleRefuses();
    void loggedOutIsRefused();
    void deviceLimitAlertPostsLogin();
    void freeTrialReplacesQueue();
    void badSliceInCache_data();
    void badSliceInCache();
    void unplayableTrackGivesWayToTheNext_data();
    void unplayableTrackGivesWayToTheNext();
    void outagesDoNotLoseTheTrack_data();
    void outagesDoNotLoseTheTrack();
    void stopWhileSeekChangesStatus();
    void longIdsAndTracksInUse();

private:
    // Every track name the bar shows while it lives, each once, in the order shown.
    struct BarNames : QStringList
    {
        explicit BarNames(TQPlayerVC *vc)
        {
            QObject::connect(vc, &TQPlayerVC::barChanged, &receiver, [this, vc] {
                if (!contains(vc->bar().songName))
                    append(vc->bar().songName);
            });
        }
        QObject receiver;
    };
    static QString slicePath(qint64 musicId, qint64 indexId, int slice)
    {
        return streamedlinks::slicePath(musicId, indexId, slice);
    }
    static void putFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    }

    QStringList endpoints() const;
    QByteArray recorded() const
    {
        cwaudio::NullAudioQueue *q = cwaudio::NullAudioQueue::last();
        return q ? q->recorded() : QByteArray();
    }
    void clearRecorded()
    {
        if (cwaudio::NullAudioQueue *q = cwaudio::NullAudioQueue::last())
            q->clearRecorded();
    }
    void clearCache()
    {
        QDir(TQAppConfig::streamCachePath()).removeRecursively();
        QDir().mkpath(TQAppConfig::streamCachePath());
    }

    LocalService service;
    SliceServer slices{nullptr};
    std::unique_ptr<TQPlayerVC> vc;
    std::unique_ptr<cwtest::NetworkWatch> watch; // from each test's start
    QStringList alerts;
    QString answer; // the button the next alert gets
};

void TestStreamedE2E::initTestCase()
{
    QVERIFY(QDir().mkpath(TQAppConfig::streamCachePath()));
    cwaudio::NullAudioQueue::install(cwaudio::NullAudioQueue::Clock::Virtual, true);
    cwaudio::AudioDevice::setNominalSampleRateOverride(96000);
    QVERIFY(LocalServiceStack::start(service, slices));
    NSUserDefaults::standardUserDefaults()->setObject(service.baseUrl(), QStringLiteral("APIBaseURL"));
    TQAlertPresenter::setTestHook([this](TQAlertPresenter *a) {
        alerts << a->messageText();
        for (QPushButton *b : a->buttons())
            if (b->text() == answer || answer.isEmpty()) {
                b->click();
                return;
            }
        a->buttons().first()->click();
    });
    vc = std::make_unique<TQPlayerVC>();
}

void TestStreamedE2E::init()
{
    watch = std::make_unique<cwtest::NetworkWatch>();
    TQUserManager::shared()->saveUserInfo(QJsonObject{{"coraWaveId", "u-e2e"}, {"userName", "tester"}});
    service.clearRequests();
    service.withContext([](ServiceContext &ctx) { ctx.state.clearDevices(); });
    slices.clearFaults();
    slices.clearHits();
    service.clearFaults();
    alerts.clear();
    answer.clear();
    TQPlayListInstance::sharedInstance()->setPlaylistMode(TQPlayListModeSequence);
    TQPlayListInstance::sharedInstance()->setRandom(TQPlayQueueChoice::systemRandom());
}

void TestStreamedE2E::cleanup()
{
    // A reply still on its way could start what this test began after the stop below, in the
    // next test: every one is taken first.
    QVERIFY(watch->waitAllDelivered());
    vc->stopPlayNow();
    QTRY_VERIFY(vc->player()->status() == TQPlayerStatusStopped);
    // The audio file player has carried out the stop: nothing of this test reaches the next one's output.
    auto idle = std::make_shared<std::atomic<bool>>(false);
    vc->player()->streamedRoad()->audioQueue()->dispatch([idle] { *idle = true; });
    QTRY_VERIFY(idle->load());
    // A track end the worker reported before the stop is still queued to the controller: it is
    // taken here, not by the next test's first track (which it would skip), and what it started
    // is stopped too.
    QCoreApplication::sendPostedEvents();
    vc->stopPlayNow();
    QTRY_VERIFY(vc->player()->status() == TQPlayerStatusStopped);
}

QStringList TestStreamedE2E::endpoints() const
{
    QStringList out;
    for (const ServiceRequest &r : service.requests()) {
        if (r.path.startsWith(QLatin1String("slices/")))
            continue;
        const QJsonObject c = r.content();
        const qint64 id = c.contains("musicId") ? c.value("musicId").toVariant().toLongLong()
                                                : c.value("indexId").toVariant().toLongLong();
        out << QStringLiteral("%1 %2").arg(r.endpoint).arg(id);
    }
    return out;
}

void TestStreamedE2E::twoTracksPlayContinuously()
{
    clearCache();
    clearRecorded();
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    queue->addSongs({entry(kAria), entry(kVariatio)}, 0, true);
    const qint64 aFrames = 4 * kSliceFrames, bFrames = 3 * kSliceFrames;
    QTRY_VERIFY_WITH_TIMEOUT(recorded().size() / 4 >= aFrames + bFrames, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(vc->player()->status(), quint64(TQPlayerStatusStopped), 10000);
    const QByteArray pcm = recorded();
    QCOMPARE(qint64(pcm.size() / 4), aFrames + bFrames);
    QCOMPARE(pbtest::firstMismatch(pcm.left(int(aFrames * 4)), 700001, 0), qint64(-1));
    QCOMPARE(pbtest::firstMismatch(pcm.mid(int(aFrames * 4)), 700003, 0), qint64(-1));
    // The second track came through the chain, not a fresh start, and is the current entry.
    QCOMPARE(queue->currentPlayingIndex(), qint64(1));
    QVERIFY(vc->musicModel());
    QCOMPARE(vc->musicModel()->musicName, QStringLiteral("Variatio 1"));
    const QStringList e = endpoints();
    QCOMPARE(e.mid(0, 2), QStringList({QStringLiteral("streaming/music/get_detail %1").arg(kAria),
                                       QStringLiteral("streaming/play/get_segment_index 700001")}));
    QVERIFY(e.contains(QStringLiteral("streaming/music/get_detail %1").arg(kVariatio)));
    QCOMPARE(e.count(QStringLiteral("streaming/play/get_segment_index 700003")), 1);
    // Both reached recently played once they sounded.
    QStringList recent;
    for (const auto &m : TQRecentListDB::GetAllRecentPlayLists())
        recent << QString::number(m->musicId);
    QVERIFY2(recent.contains(QString::number(kAria)) && recent.contains(QString::number(kVariatio)),
             qPrintable(recent.join(',')));
}

void TestStreamedE2E::recentRowTakesItsOwnTracksDetails()
{
    // A track started by its slice index sounds before its details come, while the bar still has
    // the last track's: its recently-played row waits for its own.
    clearCache();
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    queue->addSongs({entry(kAria)}, 0, true);
    QTRY_VERIFY_WITH_TIMEOUT(vc->musicModel() && vc->musicModel()->musicName == QStringLiteral("Aria"), 10000);
    QVERIFY(TQRecentListDB::DeleteAllRecentPlayLists());
    service.setFault(QStringLiteral("streaming/music/get_detail"), ServiceFault::delay(1500));
    queue->addSongs({entry(kVariatio, 700003)}, 0, true);
    auto row = [] {
        for (const auto &m : TQRecentListDB::GetAllRecentPlayLists())
            if (m->musicId == kVariatio)
                return m;
        return TQLocalMusicModelPtr();
    };
    QTRY_VERIFY_WITH_TIMEOUT(row(), 10000);
    QCOMPARE(row()->title, QStringLiteral("Variatio 1"));
}

void TestStreamedE2E::chainOfAStoppedQueueIsDropped()
{
    // The device may tell that the looked-ahead track is heard just as another start stops it:
    // that news must not move the bar and the queue to the old queue's next entry.
    clearCache();
    SliceFault slow; // Aria cannot end while the look-ahead of Variatio 1 is made
    slow.delayMs = 3000;
    slices.setFault(700001, 3, slow);
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    queue->addSongs({entry(kAria), entry(kVariatio)}, 0, true);
    auto lookedAhead = [this] {
        for (const ServiceRequest &r : service.requests("streaming/play/get_segment_index"))
            if (r.content().value("indexId").toVariant().toLongLong() == 700003)
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(lookedAhead(), 10000);
    QVERIFY(watch->waitAllDelivered());
    BarNames shown(vc.get());
    queue->addSongs({entry(kVariatio2)}, 0, true);
    // Whatever token the old look-ahead had.
    for (quint64 token = 0; token < 1000; ++token)
        emit vc->player()->nextHeard(token);
    QTRY_VERIFY_WITH_TIMEOUT(shown.contains(QStringLiteral("Variatio 2")), 10000);
    QVERIFY2(!shown.contains(QStringLiteral("Variatio 1")), qPrintable(shown.join(", ")));
    QCOMPARE(queue->currentPlayingIndex(), qint64(0));
    QCOMPARE(queue->songsArr().at(0)->musicId, kVariatio2);
}

void TestStreamedE2E::modeChoosesTheFollowingTrack_data()
{
    QTest::addColumn<quint64>("mode");
    QTest::addColumn<QList<qint64>>("tracks");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("following");
    // The shuffle draw is 8: entry 8 % 3 = 2; the locked track in the middle must never be reached.
    QTest::newRow("repeat all wraps to the first")
        << quint64(TQPlayListModeRepeatAll) << QList<qint64>{kAria, kVariatio} << qint64(1) << qint64(0);
    QTest::newRow("repeat one plays it again")
        << quint64(TQPlayListModeRepeatOne) << QList<qint64>{kVariatio, kAria} << qint64(0) << qint64(0);
    QTest::newRow("shuffle takes the drawn entry")
        << quint64(TQPlayListModeShuffle) << QList<qint64>{kVariatio, kLocked, kAria} << qint64(0) << qint64(2);
}

void TestStreamedE2E::modeChoosesTheFollowingTrack()
{
    QFETCH(quint64, mode);
    QFETCH(QList<qint64>, tracks);
    QFETCH(qint64, start);
    QFETCH(qint64, following);
    clearCache();
    clearRecorded();
    // Each track's stream (its signal's seed) and length.
    const QHash<qint64, QPair<qint64, qint64>> streams{{kAria, {700001, 4 * kSliceFrames}},
                                                       {kVariatio, {700003, 3 * kSliceFrames}}};
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    queue->setPlaylistMode(mode);
    queue->setRandom([] { return quint32(8); });
    QList<TQLocalMusicModelPtr> entries;
    for (qint64 id : tracks)
        entries << entry(id);
    queue->addSongs(entries, start, true);
    const auto first = streams.value(tracks.at(start)), second = streams.value(tracks.at(following));
    QTRY_VERIFY_WITH_TIMEOUT(recorded().size() / 4 >= first.second + second.second, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(queue->currentPlayingIndex(), following, 5000);
    vc->stopPlayNow();
    // The following track was chained straight behind the first: one stream, sample by sample.
    const QByteArray pcm = recorded();
    QCOMPARE(pbtest::firstMismatch(pcm.left(int(first.second * 4)), first.first, 0), qint64(-1));
    QCOMPARE(pbtest::firstMismatch(pcm.mid(int(first.second * 4), int(second.second * 4)), second.first, 0),
             qint64(-1));
    QVERIFY(!endpoints().contains(QStringLiteral("streaming/music/get_detail %1").arg(kLocked)));
}

void TestStreamedE2E::indexIdEntryAsksSliceIndexFirst()
{
    clearRecorded();
    TQPlayListInstance::sharedInstance()->addSongs({entry(0, 700003)}, 0, true);
    // Only this track's requests: a look-ahead of the previous test may still send its last one.
    auto ours = [this] {
        return endpoints().filter(QRegularExpression(QStringLiteral(" (700003|%1)$").arg(kVariatio)));
    };
    QTRY_VERIFY_WITH_TIMEOUT(ours().size() >= 2, 10000);
    // The details are asked for by the track id the slice index names, not by the index id.
    QCOMPARE(ours().mid(0, 2), QStringList({QStringLiteral("streaming/play/get_segment_index 700003"),
                                            QStringLiteral("streaming/music/get_detail %1").arg(kVariatio)}));
    QTRY_VERIFY_WITH_TIMEOUT(recorded().size() / 4 >= 3 * kSliceFrames, 20000);
    QCOMPARE(pbtest::firstMismatch(recorded(), 700003, 0), qint64(-1));
}

// The quality that plays names the track by other ids than the queue entry (its index id, or
// the music id the slice index gives): the stored queue still holds only the queue's entries.
void TestStreamedE2E::startingATrackAddsNoStoredRow_data()
{
    QTest::addColumn<qint64>("musicId");
    QTest::addColumn<qint64>("indexId");
    QTest::addColumn<QString>("name"); // the track the details name
    QTest::newRow("entry by music id, quality by index id") << kAria << qint64(0) << QString("Aria");
    QTest::newRow("entry by index id, details by music id") << qint64(0) << qint64(700003) << QString("Variatio 1");
}

void TestStreamedE2E::startingATrackAddsNoStoredRow()
{
    QFETCH(qint64, musicId);
    QFETCH(qint64, indexId);
    QFETCH(QString, name);
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    const int before = service.requests("streaming/music/get_detail").size();
    // On the virtual clock a cached track may be over, and the next one shown, before a poll
    // sees it.
    BarNames shown(vc.get());
    queue->addSongs({entry(musicId, indexId), entry(kLocked)}, 0, true);
    QTRY_VERIFY_WITH_TIMEOUT(service.requests("streaming/music/get_detail").size() > before, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(shown.contains(name), 10000);
    const QList<TQLocalMusicModelPtr> stored = TQPlayListDB::GetAllPlayLists();
    QCOMPARE(stored.size(), 2);
    QCOMPARE(stored.at(0)->musicId, musicId);
    QCOMPARE(stored.at(0)->indexId, indexId);
    QCOMPARE(stored.at(1)->musicId, kLocked);
}

void TestStreamedE2E::slowAndFailingSlices_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("failTimes");
    QTest::addColumn<int>("dropTimes");
    QTest::newRow("slow slice") << 400 << 0 << 0;
    QTest::newRow("slice fails twice with 500") << 0 << 2 << 0;
    QTest::newRow("slice cut off once") << 0 << 0 << 1;
}

void TestStreamedE2E::slowAndFailingSlices()
{
    QFETCH(int, delayMs);
    QFETCH(int, failTimes);
    QFETCH(int, dropTimes);
    clearCache();
    clearRecorded();
    slices.setFault(700003, 1, sliceFault(delayMs, failTimes, dropTimes));
    TQPlayListInstance::sharedInstance()->addSongs({entry(kVariatio)}, 0, true);
    QTRY_VERIFY_WITH_TIMEOUT(recorded().size() / 4 >= 3 * kSliceFrames, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(vc->player()->status(), quint64(TQPlayerStatusStopped), 10000);
    QCOMPARE(qint64(recorded().size() / 4), 3 * kSliceFrames);
    QCOMPARE(pbtest::firstMismatch(recorded(), 700003, 0), qint64(-1));
}

void TestStreamedE2E::seekIntoSliceNotYetDownloaded()
{
    clearCache();
    clearRecorded();
    SliceFault slow;
    slow.delayMs = 800;
    slices.setFault(700003, 2, slow);
    QSignalSpy status(vc->player(), &QXAudioEngine::statusChanged);
    TQPlayListInstance::sharedInstance()->addSongs({entry(kVariatio)}, 0, true);
    // On the virtual clock a slice plays out at once: wait for the first "playing" as it is told,
    // not by polling the status, which may already have moved on to waiting for slice 1.
    QTRY_VERIFY_WITH_TIMEOUT(std::any_of(status.cbegin(), status.cend(),
                                         [](const QList<QVariant> &args) {
                                             return args.at(0).toULongLong() == TQPlayerStatusPlaying;
                                         }),
                             10000);
    status.clear();
    vc->sliderMoved(0.75); // into slice 2, still on its way
    QTRY_COMPARE_WITH_TIMEOUT(vc->player()->status(), quint64(TQPlayerStatusPaused), 5000);
    QVERIFY(!QFile::exists(vc->player()->streamedRoad()->songInfo()->sliceFilePaths().at(2)));
    // The road may already have stalled at slice 2 (paused, told before the spy was cleared) when
    // the seek arrives: then only the "playing" after the slice lands is told.
    const qsizetype pausedAt = status.size();
    auto playedAgain = [&status, pausedAt] {
        bool paused = pausedAt == 0;
        for (const QList<QVariant> &args : status) {
            const quint64 s = args.at(0).toULongLong();
            if (s == TQPlayerStatusPaused)
                paused = true;
            else if (paused && s == TQPlayerStatusPlaying)
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(playedAgain(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(vc->player()->status(), quint64(TQPlayerStatusStopped), 10000);
    // The end of what was heard is the end of the track, without a gap or a repeat.
    const qint64 tail = kSliceFrames / 4;
    const QByteArray pcm = recorded();
    QVERIFY(pcm.size() / 4 >= tail);
    QCOMPARE(pbtest::firstMismatch(pcm.right(int(tail * 4)), 700003, 3 * kSliceFrames - tail), qint64(-1));
}

// The listener pauses and plays again while the first slice is still on its way: the track still
// plays from its start once the slice is there.
void TestStreamedE2E::pauseAndResumeBeforeFirstSlice()
{
    clearCache();
    clearRecorded();
    SliceFault slow;
    slow.delayMs = 800;
    slices.setFault(700003, 0, slow);
    TQPlayListInstance::sharedInstance()->addSongs({entry(kVariatio)}, 0, true);
    QTRY_VERIFY_WITH_TIMEOUT(vc->player()->isPlayingOrWaiting(), 5000);
    vc->player()->pause();
    vc->player()->play();
    QTRY_VERIFY_WITH_TIMEOUT(recorded().size() / 4 >= 3 * kSliceFrames, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(vc->player()->status(), quint64(TQPlayerStatusStopped), 10000);
    QCOMPARE(pbtest::firstMismatch(recorded(), 700003, 0), qint64(-1));
}

void TestStreamedE2E::qualityRuleRefuses()
{
    TQPlayListInstance::sharedInstance()->addSongs({entry(kLocked)}, 0, true);
    QTRY_VERIFY_WITH_TIMEOUT(alerts.contains(QStringLiteral("请升级会员等级")), 10000);
    QCOMPARE(vc->bar().songName, QStringLiteral("夜空中最亮的星")); // shown although refused
    QCOMPARE(endpoints(), QStringList({QStringLiteral("streaming/music/get_detail %1").arg(kLocked)}));
    QCOMPARE(vc->player()->status(), quint64(TQPlayerStatusStopped));
}

void TestStreamedE2E::loggedOutIsRefused()
{
    TQUserManager::shared()->saveUserInfo(QJsonObject{});
    cwtest::NetworkWatch net;
    TQPlayListInstance::sharedInstance()->addSongs({entry(kAria)}, 0, true);
    QCOMPARE(alerts, QStringList({QStringLiteral("请登录！")}));
    QCOMPARE(net.sentToAny(), 0);
    QVERIFY(endpoints().isEmpty());
}

void TestStreamedE2E::deviceLimitAlertPostsLogin()
{
    service.withContext([](ServiceContext &ctx) {
        for (int i = 0; i < 5; ++i)
            ctx.state.markOnline(QStringLiteral("u-e2e"), QStringLiteral("other-%1").arg(i));
    });
    int posts = 0;
    QObject observer;
    NSNotificationCenter::defaultCenter()->addObserver(&observer, QStringLiteral("DeviceFullLogin"),
                                                       [&posts](const NSNotification &) { ++posts; });
    answer = QStringLiteral("登陆");
    TQPlayListInstance::sharedInstance()->addSongs({entry(kAria)}, 0, true);
    QTRY_VERIFY_WITH_TIMEOUT(!alerts.isEmpty(), 10000);
    QCOMPARE(alerts.first(), QStringLiteral("目前只支持三台设备终端同时在线，请确保您目前在线的设备数量。"));
    QTRY_COMPARE(posts, 1);
    QCOMPARE(vc->player()->status(), quint64(TQPlayerStatusStopped));
}

void TestStreamedE2E::freeTrialReplacesQueue()
{
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    queue->addSongs({entry(1), entry(2), entry(3), entry(4)}, 0, false);
    vc->playFreeTrail();
    QTRY_VERIFY_WITH_TIMEOUT(queue->songsArr().size() == 2, 10000);
    QCOMPARE(queue->songsArr().at(0)->musicId, qint64(3000000021));
    QCOMPARE(queue->songsArr().at(1)->musicId, qint64(3000000012));
    QVERIFY(queue->songsArr().at(0)->bFreeTrial);
    QTRY_VERIFY_WITH_TIMEOUT(endpoints().contains(QStringLiteral("streaming/music/get_detail 3000000021")), 10000);
}

// A slice file that is no FLAC (a portal's page kept by an earlier version) used to be played
// again and again: now it goes, is fetched once more, and a slice that cannot be had stops the
// track with the slice failure message.
void TestStreamedE2E::badSliceInCache_data()
{
    QTest::addColumn<int>("serverBadTimes");
    QTest::addColumn<bool>("plays");
    QTest::newRow("web page in the cache, slice fetched again") << 0 << true;
    QTest::newRow("web page in the cache and from the server") << 100 << false;
}

void TestStreamedE2E::badSliceInCache()
{
    QFETCH(int, serverBadTimes);
    QFETCH(bool, plays);
    clearCache();
    clearRecorded();
    const QString bad = slicePath(kVariatio, 700003, 1);
    putFile(bad, "<html><body>Please sign in to use this network.</body></html>");
    SliceFault f;
    f.bad = SliceFault::Bad::Html;
    f.badTimes = serverBadTimes;
    slices.setFault(700003, 1, f);
    QSignalSpy told(vc.get(), &TQPlayerVC::messageShown);
    TQPlayListInstance::sharedInstance()->addSongs({entry(kVariatio)}, 0, true);
    if (plays) {
        QTRY_VERIFY_WITH_TIMEOUT(recorded().size() / 4 >= 3 * kSliceFrames, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(vc->player()->status(), quint64(TQPlayerStatusStopped), 10000);
        QCOMPARE(qint64(recorded().size() / 4), 3 * kSliceFrames);
        QCOMPARE(pbtest::firstMismatch(recorded(), 700003, 0), qint64(-1));
        QVERIFY(told.isEmpty());
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(!told.isEmpty(), 20000);
        QCOMPARE(told.first().first().toString(), QStringLiteral("歌曲加载失败，请稍后再试"));
        QTRY_COMPARE_WITH_TIMEOUT(vc->player()->status(), quint64(TQPlayerStatusStopped), 10000);
        QVERIFY(!QFile::exists(bad));
        // Slice 0 only: nothing was played past the slice that could not be had.
        QCOMPARE(qint64(recorded().size() / 4), kSliceFrames);
    }
}

// A track that cannot be played at all gives way to the next entry, as an unreadable local file
// does: one line says why, and nothing of it is fetched once the next one is on its way.
void TestStreamedE2E::unplayableTrackGivesWayToTheNext_data()
{
    QTest::addColumn<int>("failTimes");
    QTest::addColumn<int>("dropTimes");
    QTest::addColumn<int>("bad");
    QTest::addColumn<QJsonObject>("indexPatch");
    const int none = int(SliceFault::Bad::None);
    QTest::newRow("every slice answered 404") << 1000 << 0 << none << QJsonObject();
    QTest::newRow("every slice at another sample rate") << 0 << 0 << int(SliceFault::Bad::OtherRate) << QJsonObject();
    QTest::newRow("every slice a web page") << 0 << 0 << int(SliceFault::Bad::Html) << QJsonObject();
    QTest::newRow("slice index of no slices") << 0 << 0 << none << QJsonObject{{"names", QJsonArray()}};
    QTest::newRow("slice index of negative samples") << 0 << 0 << none << QJsonObject{{"samples", -1}};
}

void TestStreamedE2E::unplayableTrackGivesWayToTheNext()
{
    QFETCH(int, failTimes);
    QFETCH(int, dropTimes);
    QFETCH(int, bad);
    QFETCH(QJsonObject, indexPatch);
    clearCache();
    clearRecorded();
    SliceFault f = sliceFault(0, failTimes, dropTimes);
    f.failStatus = 404;
    f.bad = SliceFault::Bad(bad);
    f.badTimes = 1000;
    for (int i = 0; i < 3; ++i)
        slices.setFault(700003, i, f);
    if (!indexPatch.isEmpty()) {
        ServiceFault patch = ServiceFault::patched(indexPatch);
        patch.whenContent = QJsonObject{{"indexId", 700003}};
        service.setFault(QStringLiteral("streaming/play/get_segment_index"), patch);
    }
    g_givenUp = 0;
    g_warnings = 0;
    g_previousHandler = qInstallMessageHandler(countGivenUp);
    // Put back also when a check below fails.
    const auto restore = qScopeGuard([] { qInstallMessageHandler(g_previousHandler); });
    QSignalSpy told(vc.get(), &TQPlayerVC::messageShown);
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    queue->addSongs({entry(kVariatio), entry(kAria)}, 0, true);
    QTRY_VERIFY_WITH_TIMEOUT(recorded().size() / 4 >= 4 * kSliceFrames, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(vc->player()->status(), quint64(TQPlayerStatusStopped), 10000);
    // The next entry played whole, from its start, as the current one; nothing was shown.
    QCOMPARE(qint64(recorded().size() / 4), 4 * kSliceFrames);
    QCOMPARE(pbtest::firstMismatch(recorded(), 700001, 0), qint64(-1));
    QCOMPARE(queue->currentPlayingIndex(), qint64(1));
    QVERIFY(told.isEmpty());
    QCOMPARE(g_givenUp.load(), 1);
    // That one line is all the terminal shows of it: each failed try of a slice is a quiet line.
    QCOMPARE(g_warnings.load(), 1);
    // Once the next track's slices were asked for, none of the given-up one was.
    const QList<SliceServer::Hit> hits = slices.hits();
    qsizetype next = -1, lateAsks = 0;
    for (qsizetype i = 0; i < hits.size(); ++i) {
        if (hits.at(i).indexId == 700001 && next < 0)
            next = i;
        if (hits.at(i).indexId == 700003 && next >= 0)
            ++lateAsks;
    }
    QVERIFY(next >= 0);
    QCOMPARE(lateAsks, qsizetype(0));
}

// The network away, the service failing or the disk full for longer than a refusal's attempts
// (five, and the idle timeout each, made short here): the track waits and is heard whole once the
// slices come; it is never given up for it. A full disk is said as such, once, and its end once; a track
// not in use makes room.
void TestStreamedE2E::outagesDoNotLoseTheTrack_data()
{
    QTest::addColumn<int>("failTimes");
    QTest::addColumn<int>("dropTimes");
    QTest::addColumn<bool>("blackHole");
    QTest::addColumn<bool>("diskFull");
    QTest::newRow("nothing answers") << 0 << 0 << true << false;
    QTest::newRow("every slice answered 500 eight times") << 8 << 0 << false << false;
    QTest::newRow("every slice cut off eight times") << 0 << 8 << false << false;
    QTest::newRow("the disk is full") << 0 << 0 << false << true;
}

void TestStreamedE2E::outagesDoNotLoseTheTrack()
{
    QFETCH(int, failTimes);
    QFETCH(int, dropTimes);
    QFETCH(bool, blackHole);
    QFETCH(bool, diskFull);
    clearCache();
    clearRecorded();
    TQSliceFetch::Policy quick;
    quick.timeoutMs = 300;
    quick.stallFloorMs = 100;
    quick.stallFloorMaxMs = 200;
    quick.firstBackoffMs = 20;
    quick.outageBackoffMs = 20;
    quick.outageMaxBackoffMs = 80;
    TQGlobalDownloadQueue::sharedInstance()->setPolicy(quick);
    g_givenUp = 0;
    g_diskFull = 0;
    g_diskRoom = 0;
    g_previousHandler = qInstallMessageHandler(countGivenUp);
    auto restore = qScopeGuard([this] {
        qInstallMessageHandler(g_previousHandler);
        slices.setOutage(SliceServer::Outage::None);
        TQGlobalDownloadQueue::sharedInstance()->setPolicy(TQSliceFetch::Policy());
    });
    for (int i = 0; i < 3; ++i) {
        slices.setFault(700003, i, sliceFault(0, failTimes, dropTimes));
        // The middle slice's first attempt gets "no space left on device" for its writes (the
        // fetch test keeps a disk full for longer).
        if (diskFull && i == 1) {
            const QString part = slicePath(kVariatio, 700003, i) + QStringLiteral(".part");
            QDir().mkpath(QFileInfo(part).absolutePath());
            QVERIFY(QFile::link(QStringLiteral("/dev/full"), part));
        }
    }
    if (blackHole)
        slices.setOutage(SliceServer::Outage::BlackHole);
    // A track played before, not in use: what a full disk may take.
    const QString old = slicePath(kAria, 700001, 0);
    if (diskFull)
        putFile(old, slices.sliceBytes(*slices.stream(700001), 0));
    TQPlayListInstance::sharedInstance()->addSongs({entry(kVariatio)}, 0, true);
    if (blackHole) {
        // More attempts than a refusal gets, each on a connection of its own after the first.
        QTRY_VERIFY_WITH_TIMEOUT(slices.connectionsHeld() >= 6, 30000);
        QCOMPARE(vc->player()->status(), quint64(TQPlayerStatusWaiting));
        slices.setOutage(SliceServer::Outage::None);
    }
    QTRY_VERIFY_WITH_TIMEOUT(recorded().size() / 4 >= 3 * kSliceFrames || g_givenUp > 0, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(vc->player()->status(), quint64(TQPlayerStatusStopped), 10000);
    QCOMPARE(g_givenUp.load(), 0);
    QCOMPARE(qint64(recorded().size() / 4), 3 * kSliceFrames);
    QCOMPARE(pbtest::firstMismatch(recorded(), 700003, 0), qint64(-1));
    if (failTimes > 0)
        QCOMPARE(slices.timesAsked(700003, 1), failTimes + 1);
    QCOMPARE(g_diskFull.load(), diskFull ? 1 : 0);
    QCOMPARE(g_diskRoom.load(), diskFull ? 1 : 0);
    QCOMPARE(QFile::exists(old), false);
}

// Stop pressed while the worker's seek step reports its status change (its lock released): the
// step must not go on to start the slice it found.
void TestStreamedE2E::stopWhileSeekChangesStatus()
{
    clearCache();
    clearRecorded();
    putFile(slicePath(kVariatio, 700003, 1), slices.sliceBytes(*slices.stream(700003), 1));
    SliceFault slow; // the worker waits for slice 0 meanwhile
    slow.delayMs = 3000;
    slices.setFault(700003, 0, slow);
    TQStreamedRoad &road = *vc->player()->streamedRoad();
    std::atomic<bool> armed{false}, stopped{false}, playedAfterStop{false};
    QObject context;
    connect(
        &road, &TQSliceWorker::statusChanged, &context,
        [&](quint64 status) {
            if (stopped && status == TQPlayerStatusPlaying)
                playedAfterStop = true;
            if (status != TQPlayerStatusPaused || QThread::currentThread() == qApp->thread() || !armed.exchange(false))
                return;
            TQQueuedCall::block(vc.get(), [this] { vc->stopPlayNow(); });
            stopped = true;
        },
        Qt::DirectConnection);
    TQPlayListInstance::sharedInstance()->addSongs({entry(kVariatio)}, 0, true);
    QTRY_COMPARE_WITH_TIMEOUT(vc->player()->status(), quint64(TQPlayerStatusWaiting), 10000);
    const quint64 runsEnded = road.runsEnded();
    armed = true;
    vc->sliderMoved(0.5); // into slice 1, which is on disk
    QTRY_VERIFY_WITH_TIMEOUT(stopped.load(), 10000);
    auto player = road.audioQueue();
    // Whatever the step would do after the stop, it has done once the worker's run is over and
    // the player has taken what it was told.
    QTRY_VERIFY_WITH_TIMEOUT(road.runsEnded() > runsEnded, 10000);
    auto idle = std::make_shared<std::atomic<bool>>(false);
    player->dispatch([idle] { *idle = true; });
    QTRY_VERIFY(idle->load());
    QVERIFY(!playedAfterStop.load());
    QCOMPARE(player->state(), int(cwaudio::AudioFilePlayer::Stopped));
    QCOMPARE(vc->player()->status(), quint64(TQPlayerStatusStopped));
    QVERIFY(recorded().isEmpty());
}

// A quality id past 32 bits reaches the slice-index request whole, from a fresh start and from
// the look-ahead, and the downloader lets go of tracks once they are neither playing nor next.
void TestStreamedE2E::longIdsAndTracksInUse()
{
    clearCache();
    clearRecorded();
    TQPlayListInstance::sharedInstance()->addSongs({entry(kVariatio), entry(kVariatio2)}, 0, true);
    QTRY_VERIFY_WITH_TIMEOUT(recorded().size() / 4 >= 6 * kSliceFrames, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(vc->player()->status(), quint64(TQPlayerStatusStopped), 10000);
    const QByteArray pcm = recorded();
    QCOMPARE(qint64(pcm.size() / 4), 6 * kSliceFrames);
    QCOMPARE(pbtest::firstMismatch(pcm.mid(int(3 * kSliceFrames * 4)), 4000000004, 0), qint64(-1));
    QVERIFY(endpoints().contains(QStringLiteral("streaming/play/get_segment_index 4000000004")));
    // The queue names the entry before the last one by its whole music id (past 2^31 too).
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    QCOMPARE(queue->currentPlayingIndex(), qint64(1));
    QCOMPARE(queue->getPreviousSongMusicId(), kVariatio);
    TQGlobalDownloadQueue::sharedInstance()->sync();
    const QList<SliceInfoModelPtr> listed = TQGlobalDownloadQueue::sharedInstance()->downloadingSongs();
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first()->indexId, qint64(4000000004));
}

CW_TEST_MAIN(TestStreamedE2E)
#include "tst_streamed_e2e.moc"
