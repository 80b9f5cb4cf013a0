// What plays, decided without a window: the playback session given the shared queue, an engine
// and the local service, playing the service's streamed tracks in short slices on the null
// queue's stepped clock (the test is the device and moves it on), and the faults at track
// changes a listener would hear.
#include "NetworkWatch.h"
#include "QueuedSpy.h"
#include "TestHome.h"
#include "helper_BarStates.h"
#include "helper_StreamedLinks.h"
#include "helper_playback_pcm.h"

#include "LocalService.h"
#include "LocalServiceStack.h"
#include "db/TQRecentListDB.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQUserManager.h"
#include "platform/NSUserDefaults.h"
#include "platform/TQQueuedCall.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioQueue.h"
#include "player/TQGlobalDownloadQueue.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlaybackSession.h"
#include "player/TQPlayerVC.h"
#include "player/TQStreamedRoad.h"
#include "player/engine/QXAudioEngine.h"
#include "slices/SliceServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <thread>

namespace {
constexpr qint64 kMoments = 3000000022;   // stream 700022: 3 slices of 40,960 frames, 44.1 kHz
constexpr qint64 kBlueTrain = 3000000021; // stream 700021: 5 such slices
constexpr qint64 kVariatio = 3000000002;  // stream 700003: 3 slices at 96 kHz
constexpr qint64 kVariatio2 = 3000000003; // stream 4000000004
constexpr qint64 kSlice = streamedlinks::kSliceFrames;
// A device pull: a hundredth of a second.
constexpr qint64 kPull = 441;

TQLocalMusicModelPtr entry(qint64 musicId)
{
    auto m = std::make_shared<TQLocalMusicModel>();
    m->musicId = musicId;
    m->title = QStringLiteral("t%1").arg(musicId);
    return m;
}

SliceFault notFound()
{
    SliceFault f;
    f.failTimes = 1000;
    f.failStatus = 404;
    return f;
}

cwaudio::NullAudioQueue *output()
{
    return cwaudio::NullAudioQueue::last();
}

QByteArray recorded()
{
    cwaudio::NullAudioQueue *q = output();
    return q ? q->recorded() : QByteArray();
}

qint64 heardFrames()
{
    return recorded().size() / 4;
}

// The device plays on until `frames` frames of audio have been heard in all, pulling a tenth of
// a second at a time (at most up to `frames`) and letting the events of each pull through.
bool playUntil(qint64 frames, int timeoutMs = 10000)
{
    return QTest::qWaitFor(
        [frames] {
            if (cwaudio::NullAudioQueue *q = output())
                q->step(std::min<qint64>(10 * kPull, std::max<qint64>(1, frames - heardFrames())));
            return heardFrames() >= frames;
        },
        timeoutMs);
}

// The device goes on pulling while the test waits for `done`.
template <typename Done> bool pullUntil(Done done, int timeoutMs = 10000)
{
    return QTest::qWaitFor(
        [&done] {
            if (cwaudio::NullAudioQueue *q = output())
                q->step(kPull);
            return done();
        },
        timeoutMs);
}

// The same on the calling thread without taking its events, as a device goes on while the main
// thread is held; until `done` or ten seconds.
template <typename Done> void playWhileHeld(Done done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < until) {
        if (cwaudio::NullAudioQueue *q = output())
            q->step(kPull);
        std::this_thread::yield();
    }
}
} // namespace

class TestSession : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void theNextTrackIsHeardAtTheFrameOfItsJoin();
    void theBarDrawsTheTrackHeardWithItsOwnEntryAndTime();
    void anUnplayableEntryIsSkippedAndTheNextHeardWhole();
    void aGivenUpTrackLetsTheHeardOnePlayOut();
    void aTrackWhoseFirstSliceFailedBeforeItsRunIsGivenUp();
    void theWaitForASliceLooksWaitingWhileSilent();
    void theServiceUnreachableAcrossATracksEnd();
    void recentlyPlayedHoldsEveryTrackWhenReportsComeLate();
    void aSeekLandsWhereTheSessionSays_data();
    void aSeekLandsWhereTheSessionSays();
    void burstOfNextClicksStartsTheLastOnly();
    void previousGoesBeforeTheTrackHeard();

private:
    static QString slicePath(qint64 musicId, qint64 indexId, int slice)
    {
        return streamedlinks::slicePath(musicId, indexId, slice);
    }
    // The slices of a stream put in the cache, as the player names them.
    void cacheSlices(qint64 musicId, qint64 indexId)
    {
        const SliceStream *stream = slices.stream(indexId);
        QVERIFY(stream);
        for (int i = 0; i < stream->sliceCount(); ++i) {
            const QString path = slicePath(musicId, indexId, i);
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(slices.sliceBytes(*stream, i));
        }
    }
    void clearCache()
    {
        QDir(TQAppConfig::streamCachePath()).removeRecursively();
        QDir().mkpath(TQAppConfig::streamCachePath());
    }
    // Whatever the last pull set going has been told: the audio file player's queue has run
    // dry and the main thread has taken every event posted before.
    bool settle()
    {
        auto idle = std::make_shared<std::atomic<bool>>(false);
        session->engine()->streamedRoad()->audioQueue()->dispatch([idle] { *idle = true; });
        if (!QTest::qWaitFor([idle] { return idle->load(); }, 5000))
            return false;
        bool done = false;
        QObject marker;
        QMetaObject::invokeMethod(
            &marker, [&] { done = true; }, Qt::QueuedConnection);
        return QTest::qWaitFor([&] { return done; }, 5000);
    }
    qint64 heardMusicId() const
    {
        // The queue entry heard, with its details shown.
        const TQLocalMusicModelPtr e = session->localMusicModel();
        return e && session->musicModel() ? e->musicId : 0;
    }

    QTemporaryDir dir;
    LocalService service;
    SliceServer slices{nullptr};
    std::unique_ptr<TQPlaybackSession> session;
    std::unique_ptr<cwtest::NetworkWatch> watch;
};

void TestSession::initTestCase()
{
    QVERIFY(QDir().mkpath(TQAppConfig::streamCachePath()));
    cwaudio::NullAudioQueue::install(cwaudio::NullAudioQueue::Clock::Stepped, true);
    cwaudio::AudioDevice::setNominalSampleRateOverride(44100);
    const QString fixtures = streamedlinks::shortSliceFixtures(dir.path());
    QVERIFY(!fixtures.isEmpty());
    QVERIFY(LocalServiceStack::start(service, slices, 0, fixtures));
    NSUserDefaults::standardUserDefaults()->setObject(service.baseUrl(), QStringLiteral("APIBaseURL"));
    // A slice that cannot be had is given up at its first failure.
    TQSliceFetch::Policy quick;
    quick.maxAttempts = 1;
    quick.firstBackoffMs = 5;
    quick.maxBackoffMs = 5;
    TQGlobalDownloadQueue::sharedInstance()->setPolicy(quick);
    session = std::make_unique<TQPlaybackSession>(TQPlayListInstance::sharedInstance(), new QXAudioEngine,
                                                  TQPlaybackRequests::service());
    // Tried again after a twentieth of a second, then a tenth, at most a fifth.
    session->setRetryBackoff(50, 200);
}

void TestSession::init()
{
    watch = std::make_unique<cwtest::NetworkWatch>();
    TQUserManager::shared()->saveUserInfo(QJsonObject{{"coraWaveId", "u-session"}, {"userName", "tester"}});
    service.clearRequests();
    service.clearFaults();
    slices.clearFaults();
    slices.clearHits();
    clearCache();
    if (cwaudio::NullAudioQueue *q = output())
        q->clearRecorded();
    TQPlayListInstance::sharedInstance()->setPlaylistMode(TQPlayListModeSequence);
}

void TestSession::cleanup()
{
    service.clearFaults();
    slices.clearFaults();
    slices.releaseHeld();
    QVERIFY(watch->waitAllDelivered());
    session->stopPlayNow();
    QTRY_COMPARE(session->engine()->status(), quint64(TQPlayerStatusStopped));
    QVERIFY(settle());
    session->stopPlayNow();
    QTRY_COMPARE(session->engine()->status(), quint64(TQPlayerStatusStopped));
    QVERIFY(settle());
}

// [a track, the next]: the session says the next is heard once the device has played the
// first one's last frame, not a slice or a pull before.
void TestSession::theNextTrackIsHeardAtTheFrameOfItsJoin()
{
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    queue->addSongs({entry(kMoments), entry(kBlueTrain)}, 0, true);
    QTRY_VERIFY_WITH_TIMEOUT(heardMusicId() == kMoments, 5000);
    // Up to a pull before the join, with the next track's slices read already.
    QVERIFY(playUntil(3 * kSlice - kPull));
    QTRY_VERIFY_WITH_TIMEOUT(session->engine()->streamedRoad()->songInfo()->musicId == kBlueTrain, 5000);
    QVERIFY(settle());
    QCOMPARE(heardMusicId(), kMoments);
    QCOMPARE(queue->currentPlayingIndex(), qint64(0));
    QVERIFY(playUntil(3 * kSlice + kPull));
    QTRY_COMPARE_WITH_TIMEOUT(heardMusicId(), kBlueTrain, 5000);
    QCOMPARE(queue->currentPlayingIndex(), qint64(1));
    QCOMPARE(pbtest::firstMismatch(recorded().left(int(3 * kSlice * 4)), 700022, 0), qint64(-1));
    QCOMPARE(pbtest::firstMismatch(recorded().mid(int(3 * kSlice * 4)), 700021, 0), qint64(-1));
}

// [a track, the next], drawn by the bar's controller over the session: each state the bar draws
// names the queue's entry of its title, and a time that moved on goes back to 00:00 only with
// the stopped look at the end.
void TestSession::theBarDrawsTheTrackHeardWithItsOwnEntryAndTime()
{
    TQPlayerVC vc(session.get());
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    QList<barstates::Drawn> drawn;
    barstates::record(&vc, &vc, &drawn);
    queue->addSongs({entry(kMoments), entry(kBlueTrain)}, 0, true);
    // A look at the time a second and more into each track.
    QVERIFY(playUntil(2 * kSlice));
    QVERIFY(settle());
    session->progressMove();
    QVERIFY(playUntil(5 * kSlice));
    QTRY_COMPARE_WITH_TIMEOUT(heardMusicId(), kBlueTrain, 5000);
    QVERIFY(settle());
    session->progressMove();
    QVERIFY(pullUntil([&] { return session->engine()->status() == TQPlayerStatusStopped; }));
    QTRY_VERIFY(vc.bar().playNormalImage == QLatin1String("icn_player_play_normal")
                && vc.bar().currentTime == QLatin1String("00:00"));
    const barstates::Reading r = barstates::read(drawn);
    QVERIFY2(r.fault.isEmpty(), qPrintable(r.fault));
    QCOMPARE(r.titles, 2);
    QVERIFY(r.lastMoved);
}

// [a track none of whose slices can be had, a good one]: the first is given up, and the next
// is heard whole.
void TestSession::anUnplayableEntryIsSkippedAndTheNextHeardWhole()
{
    for (int i = 0; i < 3; ++i)
        slices.setFault(700003, i, notFound());
    QSignalSpy givenUp(session.get(), &TQPlaybackSession::entryGivenUp);
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    queue->addSongs({entry(kVariatio), entry(kMoments)}, 0, true);
    QVERIFY(playUntil(3 * kSlice));
    QTRY_COMPARE_WITH_TIMEOUT(session->engine()->status(), quint64(TQPlayerStatusStopped), 10000);
    QCOMPARE(givenUp.size(), 1);
    QCOMPARE(givenUp.first().first().value<TQLocalMusicModelPtr>()->musicId, kVariatio);
    QCOMPARE(heardFrames(), 3 * kSlice);
    QCOMPARE(pbtest::firstMismatch(recorded(), 700022, 0), qint64(-1));
}

// [a track none of whose slices can be had, a good one, another such track]: the first is given
// up and the good one heard whole; the look-ahead's given-up track does not cut the good one
// short, and nothing more of a given-up track is asked for once it is given up.
void TestSession::aGivenUpTrackLetsTheHeardOnePlayOut()
{
    for (int i = 0; i < 3; ++i) {
        slices.setFault(700003, i, notFound());
        slices.setFault(4000000004, i, notFound());
    }
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    queue->addSongs({entry(kVariatio), entry(kMoments), entry(kVariatio2)}, 0, true);
    // The good track plays until the reader has read it all (the output holds at most five
    // buffers ahead of the device), and the look-ahead's track has been given up meanwhile.
    QVERIFY(playUntil(3 * kSlice - 5 * 16384));
    QTRY_VERIFY_WITH_TIMEOUT(slices.timesAsked(4000000004, 0) >= 1, 10000);
    QVERIFY(watch->waitAllDelivered());
    QVERIFY2(playUntil(3 * kSlice),
             qPrintable(QStringLiteral("%1 of %2 frames heard").arg(heardFrames()).arg(3 * kSlice)));
    QTRY_COMPARE_WITH_TIMEOUT(session->engine()->status(), quint64(TQPlayerStatusStopped), 10000);
    QCOMPARE(heardFrames(), 3 * kSlice);
    QCOMPARE(pbtest::firstMismatch(recorded(), 700022, 0), qint64(-1));
    QCOMPARE(queue->currentPlayingIndex(), qint64(2));
    // A given-up track's slices, each asked for once. The look-ahead's is given up at its first
    // failure: only the two fetched at once. The track started is given up once the player
    // waits for a slice that failed, and a failure of a later one may come first (a slow
    // build), so its third slice may have been fetched before.
    for (qint64 bad : {qint64(700003), qint64(4000000004)}) {
        QList<int> asked;
        QStringList named;
        for (const SliceServer::Hit &h : slices.hits())
            if (h.indexId == bad) {
                asked << h.slice;
                named << QString::number(h.slice);
            }
        std::sort(asked.begin(), asked.end());
        const QString what = QStringLiteral("%1 asked for slices %2").arg(bad).arg(named.join(','));
        QVERIFY2(std::adjacent_find(asked.begin(), asked.end()) == asked.end(), qPrintable(what));
        if (bad == 4000000004)
            QVERIFY2(asked == QList<int>({0}) || asked == QList<int>({0, 1}), qPrintable(what));
    }
}

// The downloader gives up on a track's first slice before the road's run waits for it (the
// fetches begin with the start, the worker a moment later on a busy machine): the track is given
// up all the same, not left waiting for that slice for ever.
void TestSession::aTrackWhoseFirstSliceFailedBeforeItsRunIsGivenUp()
{
    slices.setFault(700003, 0, notFound());
    SliceInfoModelPtr song;
    TQPlaybackRequests::service().sliceIndex(
        700003,
        [&song](const QJsonObject &r) {
            song = SliceInfoModel::modelWithDict(r.value(QStringLiteral("content")).toObject(), 700003);
        },
        [](const HTTPError &) {}, this);
    QTRY_VERIFY_WITH_TIMEOUT(song, 10000);
    QVERIFY(song->createSliceFilePaths());
    TQGlobalDownloadQueue *downloads = TQGlobalDownloadQueue::sharedInstance();
    downloads->addASong(song);
    QTRY_VERIFY_WITH_TIMEOUT(downloads->hasFailed(song.get(), 0), 10000);
    TQStreamedRoad road;
    QSignalSpy unplayable(&road, &TQRoadSignals::trackUnplayable);
    TQRoadTrack track;
    track.slices = song;
    road.prepare(track);
    road.play();
    QVERIFY(unplayable.wait(10000));
    QTRY_COMPARE_WITH_TIMEOUT(road.status(), quint64(TQPlayerStatusStopped), 10000);
    // The road has given the track up with the downloader: once that has run, the downloader's
    // thread tells the road nothing more, and the road may go.
    downloads->sync();
}

// A slice comes late: once the device has played what came before it, the session says waiting
// (not paused: nothing the user did) without the device playing on; once the slice is there and
// its first frame heard, playing.
void TestSession::theWaitForASliceLooksWaitingWhileSilent()
{
    SliceFault held;
    held.holdTimes = 1;
    slices.setFault(700022, 1, held);
    QList<quint64> looks;
    QObject context;
    connect(session.get(), &TQPlaybackSession::statusChanged, &context, [&](quint64 s) { looks << s; });
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    queue->addSongs({entry(kMoments)}, 0, true);
    QVERIFY(playUntil(kSlice));
    QTRY_VERIFY_WITH_TIMEOUT(slices.timesAsked(700022, 1) >= 1, 5000);
    // The device finds nothing more.
    QCOMPARE(output()->step(kPull), qint64(0));
    QTRY_COMPARE_WITH_TIMEOUT(session->status(), quint64(TQPlayerStatusWaiting), 5000);
    QVERIFY(looks.contains(TQPlayerStatusPlaying));
    slices.releaseHeld();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(slicePath(kMoments, 700022, 1)), 5000);
    // The pull that finds the slice's first frames is the last one the look needs.
    QVERIFY(QTest::qWaitFor([] { return output()->step(kPull) > 0; }, 5000));
    QTRY_COMPARE_WITH_TIMEOUT(session->status(), quint64(TQPlayerStatusPlaying), 5000);
    QVERIFY(playUntil(3 * kSlice));
    QCOMPARE(pbtest::firstMismatch(recorded(), 700022, 0), qint64(-1));
}

// The service cannot be reached while a cached track plays out: the next entry is tried again,
// with a growing pause, the user is told, and once the service answers it plays.
void TestSession::theServiceUnreachableAcrossATracksEnd()
{
    QSignalSpy told(session.get(), &TQPlaybackSession::messageShown);
    ServiceFault down = ServiceFault::dropConnection();
    down.whenContent = QJsonObject{{"musicId", QString::number(kBlueTrain)}};
    service.setFault(QStringLiteral("streaming/music/get_detail"), down);
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    queue->addSongs({entry(kMoments), entry(kBlueTrain)}, 0, true);
    QVERIFY(playUntil(3 * kSlice));
    QVERIFY(pullUntil([&] { return !told.isEmpty(); }));
    // Still trying, and told once.
    const int tries = service.requests(QStringLiteral("streaming/music/get_detail")).size();
    QVERIFY(
        pullUntil([&] { return service.requests(QStringLiteral("streaming/music/get_detail")).size() > tries + 2; }));
    QCOMPARE(told.size(), 1);
    QCOMPARE(session->engine()->status(), quint64(TQPlayerStatusStopped));
    service.clearFaults();
    QVERIFY(playUntil(8 * kSlice));
    QCOMPARE(queue->currentPlayingIndex(), qint64(1));
    QCOMPARE(pbtest::firstMismatch(recorded().mid(int(3 * kSlice * 4)), 700021, 0), qint64(-1));
}

// A track's status reports reach the main thread only after it sounded and then stalled on a
// late slice, and the listener starts another: both tracks are recorded, in order.
void TestSession::recentlyPlayedHoldsEveryTrackWhenReportsComeLate()
{
    QVERIFY(TQRecentListDB::DeleteAllRecentPlayLists());
    // Its first slice is in the cache (the slice server answers on the main thread, held below);
    // its second comes only when the test lets it.
    cacheSlices(kMoments, 700022);
    QFile::remove(slicePath(kMoments, 700022, 1));
    SliceFault held;
    held.holdTimes = 1;
    slices.setFault(700022, 1, held);
    TQStreamedRoad &road = *session->engine()->streamedRoad();
    std::atomic<bool> armed{true};
    std::atomic<bool> holding{false};
    QObject context;
    // As the worker starts, the main thread is taken: it takes no event from the time the track
    // sounds until it waits for its slice. The worker goes on only once it is taken, so the
    // first report (waiting) is the last one the main thread can read in time.
    connect(
        &road, &TQRoadSignals::statusChanged, &context,
        [&](quint64 s) {
            if (s != TQPlayerStatusWaiting || !armed.exchange(false))
                return;
            TQQueuedCall::post(&context, [&] {
                holding = true;
                playWhileHeld([&road] { return heardFrames() >= kSlice && road.status() == TQPlayerStatusWaiting; });
            });
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!holding && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
        },
        Qt::DirectConnection);
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    queue->addSongs({entry(kMoments), entry(kBlueTrain)}, 0, true);
    QTRY_VERIFY_WITH_TIMEOUT(!armed && heardFrames() >= kSlice && road.status() == TQPlayerStatusWaiting, 10000);
    QVERIFY(watch->waitAllDelivered());
    session->playNext(true);
    QVERIFY(playUntil(kSlice + 5 * kSlice));
    auto recent = [] {
        QList<qint64> ids;
        for (const auto &m : TQRecentListDB::GetAllRecentPlayLists())
            ids << m->musicId;
        return ids;
    };
    // Newest first.
    QTRY_COMPARE(recent(), (QList<qint64>{kBlueTrain, kMoments}));
}

void TestSession::aSeekLandsWhereTheSessionSays_data()
{
    QTest::addColumn<double>("fraction");
    for (double f : {0.1, 0.25, 0.5, 0.75, 0.9, 0.97})
        QTest::newRow(qPrintable(QString::number(f))) << f;
}

// The stream is longer than the catalogue says (4.64 s against 4 s): where a seek to a fraction
// of the bar lands is the time the session names for it, and the length it tells is the one
// heard.
void TestSession::aSeekLandsWhereTheSessionSays()
{
    QFETCH(double, fraction);
    cacheSlices(kBlueTrain, 700021);
    QSignalSpy lengths(session.get(), &TQPlaybackSession::progressChanged);
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    queue->addSongs({entry(kBlueTrain)}, 0, true);
    QVERIFY(playUntil(kPull));
    QTRY_VERIFY_WITH_TIMEOUT(heardMusicId() == kBlueTrain && session->status() == TQPlayerStatusPlaying, 5000);
    QVERIFY(settle());
    const double said = session->landing(fraction);
    QSignalSpy looks(session.get(), &TQPlaybackSession::statusChanged);
    session->seek(fraction);
    // The seek pauses the player and plays on from where it lands.
    QTRY_VERIFY_WITH_TIMEOUT(looks.size() >= 2 && looks.last().first().toULongLong() == TQPlayerStatusPlaying, 5000);
    QVERIFY(settle());
    output()->clearRecorded();
    QVERIFY(playUntil(10 * kPull));
    // The audio heard is the stream's from the frame the session named.
    const QByteArray heard = recorded().left(int(10 * kPull * 4));
    qint64 landed = -1;
    for (qint64 f = 0; f < 5 * kSlice && landed < 0; f += 1)
        if (pbtest::firstMismatch(heard, 700021, f) == -1)
            landed = f;
    QVERIFY2(qAbs(double(landed) / 44100 - said) < 0.001,
             qPrintable(QStringLiteral("landed at %1 s, said %2 s").arg(double(landed) / 44100).arg(said)));
    QTRY_VERIFY(!lengths.isEmpty());
    QCOMPARE(qint64(lengths.last().at(1).toDouble()), qint64(5 * kSlice / 44100));
}

// Two hundred clicks of the next button as fast as they come: each click only moves the queue,
// and the entry of the last click is the one that plays.
void TestSession::burstOfNextClicksStartsTheLastOnly()
{
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    // No start gets as far as playing during the burst.
    service.setFault(QStringLiteral("streaming/music/get_detail"), ServiceFault::delay(300));
    queue->addSongs({entry(kMoments), entry(kBlueTrain), entry(kVariatio)}, 0, false);
    for (int i = 0; i < 200; ++i) {
        session->playNext(true);
        QCoreApplication::processEvents();
    }
    // 200 moves through three entries from the first: the third is current.
    QCOMPARE(queue->currentPlayingIndex(), qint64(200 % 3));
    QVERIFY(watch->waitAllDelivered());
    const int starts = service.requests(QStringLiteral("streaming/music/get_detail")).size();
    QVERIFY2(starts <= 3, qPrintable(QStringLiteral("%1 tracks started").arg(starts)));
    QTRY_VERIFY_WITH_TIMEOUT(heardMusicId() == kVariatio, 10000);
}

// [one, two, three], playing two with three read ahead and not heard yet: the previous button
// goes to one, the entry before the track heard.
void TestSession::previousGoesBeforeTheTrackHeard()
{
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    queue->addSongs({entry(kBlueTrain), entry(kMoments), entry(kBlueTrain)}, 1, true);
    QVERIFY(playUntil(3 * kSlice - 5 * kPull));
    QTRY_VERIFY_WITH_TIMEOUT(session->engine()->streamedRoad()->songInfo()->musicId == kBlueTrain, 5000);
    QVERIFY(settle());
    QCOMPARE(queue->currentPlayingIndex(), qint64(1));
    session->playPrevious();
    QCOMPARE(queue->currentPlayingIndex(), qint64(0));
    // What the device plays from here on: the player has dropped what it held of the track before.
    QVERIFY(settle());
    output()->clearRecorded();
    QVERIFY(playUntil(5 * kSlice));
    QCOMPARE(heardMusicId(), kBlueTrain);
    QCOMPARE(pbtest::firstMismatch(recorded(), 700021, 0), qint64(-1));
}

CW_TEST_MAIN(TestSession)
#include "tst_session.moc"
