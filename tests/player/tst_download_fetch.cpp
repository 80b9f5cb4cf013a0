// One slice fetch against the local service's slice server: whole files only; what the service
// refuses is tried a few times, what the network or the disk keeps from us until it comes.
#include "TestHome.h"
#include "helper_playback_pcm.h"
#include "platform/TQQueuedCall.h"
#include "player/TQSliceFetch.h"
#include "slices/SliceService.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

namespace {
// The process's resident peak in KiB since the last resetPeakKb() (Linux).
qint64 statusKb(const QByteArray &key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith(key))
            return l.mid(key.size()).trimmed().split(' ').first().toLongLong();
    return -1;
}
qint64 resetPeakKb()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
    return statusKb("VmRSS:");
}
} // namespace

class TestDownloadFetch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void slicesAreSampleExact_data();
    void slicesAreSampleExact();
    void faults_data();
    void faults();
    void refusesWhatIsNoSlice_data();
    void refusesWhatIsNoSlice();
    void endlessBodyIsCutOffAsItArrives();
    void outagesAreWaitedOut_data();
    void outagesAreWaitedOut();
    void silentReplyIsAskedAgainInTime_data();
    void silentReplyIsAskedAgainInTime();

private:
    QString urlOf(const SliceStream &s, int slice) { return service.slices().baseUrl(s.indexId) + s.sliceName(slice); }
    SliceService service;
    QNetworkAccessManager nam;
    QTemporaryDir dir;
};

void TestDownloadFetch::initTestCase()
{
    QVERIFY(service.start());
    QVERIFY(dir.isValid());
}

void TestDownloadFetch::slicesAreSampleExact_data()
{
    QTest::addColumn<qint64>("indexId");
    QTest::addColumn<int>("slice");
    QTest::newRow("first slice") << qint64(1101) << 0;
    QTest::newRow("middle slice") << qint64(1101) << 2;
    QTest::newRow("shorter last slice") << qint64(1101) << 3;
    QTest::newRow("other quality has its own signal") << qint64(9101) << 1;
}

void TestDownloadFetch::slicesAreSampleExact()
{
    QFETCH(qint64, indexId);
    QFETCH(int, slice);
    const SliceStream *s = service.catalogue().stream(indexId);
    QVERIFY(s);
    const QString dest = dir.filePath(QStringLiteral("exact-%1-%2.flac").arg(indexId).arg(slice));
    TQSliceFetch fetch(&nam, urlOf(*s, slice), dest, {});
    QSignalSpy done(&fetch, &TQSliceFetch::finished);
    fetch.start();
    QVERIFY(done.wait(10000));
    int rate = 0, channels = 0;
    const QByteArray pcm = pbtest::decodeFlacFile(dest, &rate, &channels);
    QCOMPARE(rate, s->sampleRate);
    QCOMPARE(channels, 2);
    QCOMPARE(qint64(pcm.size() / 4), s->sliceFrameCount(slice));
    QCOMPARE(pbtest::firstMismatch(pcm, s->seed(), s->sliceFirstFrame(slice)), qint64(-1));
}

void TestDownloadFetch::faults_data()
{
    QTest::addColumn<int>("failTimes");
    QTest::addColumn<int>("failStatus");
    QTest::addColumn<int>("dropTimes");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<int>("requests");
    QTest::newRow("slow slice") << 0 << 500 << 0 << 300 << true << 1;
    QTest::newRow("500 twice, then whole") << 2 << 500 << 0 << 0 << true << 3;
    QTest::newRow("404 once, then whole") << 1 << 404 << 0 << 0 << true << 2;
    QTest::newRow("cut off mid-body, then whole") << 0 << 500 << 1 << 0 << true << 2;
    QTest::newRow("404 past the cap") << 100 << 404 << 0 << 0 << false << 3;
    // The service busy or the link cutting replies: asked again past the cap, as long as it takes.
    QTest::newRow("500 past the cap, then whole") << 6 << 500 << 0 << 0 << true << 7;
    QTest::newRow("cut off past the cap, then whole") << 0 << 500 << 6 << 0 << true << 7;
}

void TestDownloadFetch::faults()
{
    QFETCH(int, failTimes);
    QFETCH(int, failStatus);
    QFETCH(int, dropTimes);
    QFETCH(int, delayMs);
    QFETCH(bool, succeeds);
    QFETCH(int, requests);
    const SliceStream *s = service.catalogue().stream(1102);
    QVERIFY(s);
    SliceFault fault;
    fault.failTimes = failTimes;
    fault.failStatus = failStatus;
    fault.dropTimes = dropTimes;
    fault.delayMs = delayMs;
    service.slices().clearFaults();
    service.slices().setFault(s->indexId, 1, fault);
    service.slices().clearHits();

    const QString dest = dir.filePath(QStringLiteral("fault-%1.flac").arg(QTest::currentDataTag()));
    TQSliceFetch::Policy policy;
    policy.maxAttempts = 3;
    policy.firstBackoffMs = 20;
    policy.outageBackoffMs = 20;
    policy.outageMaxBackoffMs = 40;
    TQSliceFetch fetch(&nam, urlOf(*s, 1), dest, policy);
    QSignalSpy done(&fetch, &TQSliceFetch::finished);
    QSignalSpy failed(&fetch, &TQSliceFetch::failed);
    fetch.start();
    QTRY_VERIFY_WITH_TIMEOUT(done.count() + failed.count() == 1, 10000);
    QCOMPARE(done.count() == 1, succeeds);
    QCOMPARE(int(service.slices().hits().size()), requests);
    QCOMPARE(fetch.attempts(), requests);
    // Never a partial slice under the slice's name, and no leftovers.
    QCOMPARE(QFile::exists(dest), succeeds);
    QVERIFY(!QFile::exists(dest + QStringLiteral(".part")));
    if (succeeds) {
        const QByteArray pcm = pbtest::decodeFlacFile(dest);
        QCOMPARE(qint64(pcm.size() / 4), s->sliceFrameCount(1));
        QCOMPARE(pbtest::firstMismatch(pcm, s->seed(), s->sliceFirstFrame(1)), qint64(-1));
    }
    service.slices().clearFaults();
}

// Status 200 with the wrong body: refused (and tried again) rather than kept as a slice.
void TestDownloadFetch::refusesWhatIsNoSlice_data()
{
    using Bad = SliceFault::Bad;
    QTest::addColumn<int>("bad");
    QTest::addColumn<int>("badTimes");
    QTest::addColumn<int>("expectRate");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<int>("requests");
    const qint64 cap = TQSliceFetch::Policy().maxBytes;
    QTest::newRow("web page once, then the slice") << int(Bad::Html) << 1 << 0 << cap << true << 2;
    QTest::newRow("web page every time") << int(Bad::Html) << 100 << 0 << cap << false << 3;
    QTest::newRow("cut off without a length, then whole") << int(Bad::CutNoLength) << 1 << 0 << cap << true << 2;
    QTest::newRow("cut off without a length every time") << int(Bad::CutNoLength) << 100 << 0 << cap << false << 3;
    QTest::newRow("damaged frames every time") << int(Bad::Garbled) << 100 << 0 << cap << false << 3;
    QTest::newRow("endless body cut at the cap") << int(Bad::Oversize) << 100 << 0 << qint64(256 << 10) << false << 3;
    QTest::newRow("the stream's own rate") << int(Bad::None) << 0 << SliceCatalogue::kSampleRate << cap << true << 1;
    QTest::newRow("another sample rate") << int(Bad::None) << 0 << 48000 << cap << false << 3;
}

void TestDownloadFetch::refusesWhatIsNoSlice()
{
    QFETCH(int, bad);
    QFETCH(int, badTimes);
    QFETCH(int, expectRate);
    QFETCH(qint64, maxBytes);
    QFETCH(bool, succeeds);
    QFETCH(int, requests);
    const SliceStream *s = service.catalogue().stream(1102);
    QVERIFY(s);
    SliceFault fault;
    fault.bad = SliceFault::Bad(bad);
    fault.badTimes = badTimes;
    fault.oversizeBytes = 4 * maxBytes;
    service.slices().clearFaults();
    service.slices().setFault(s->indexId, 1, fault);
    service.slices().clearHits();

    const QString dest = dir.filePath(QStringLiteral("bad-%1.flac").arg(QTest::currentDataTag()));
    TQSliceFetch::Policy policy;
    policy.maxAttempts = 3;
    policy.firstBackoffMs = 20;
    policy.maxBytes = maxBytes;
    TQSliceFetch fetch(&nam, urlOf(*s, 1), dest, policy);
    cwaudio::FlacExpectation expect;
    expect.sampleRate = expectRate;
    expect.sampleBit = s->sampleBit;
    expect.maxSamples = s->samplesPerSlice();
    fetch.setExpectation(expect);
    QSignalSpy done(&fetch, &TQSliceFetch::finished);
    QSignalSpy failed(&fetch, &TQSliceFetch::failed);
    fetch.start();
    QTRY_VERIFY_WITH_TIMEOUT(done.count() + failed.count() == 1, 10000);
    QCOMPARE(done.count() == 1, succeeds);
    QCOMPARE(int(service.slices().hits().size()), requests);
    QCOMPARE(QFile::exists(dest), succeeds);
    QVERIFY(!QFile::exists(dest + QStringLiteral(".part")));
    if (succeeds) {
        const QByteArray pcm = pbtest::decodeFlacFile(dest);
        QCOMPARE(pbtest::firstMismatch(pcm, s->seed(), s->sliceFirstFrame(1)), qint64(-1));
    } else {
        QVERIFY2(failed.first().first().toString().startsWith(QLatin1String("refused")),
                 qPrintable(failed.first().first().toString()));
    }
    service.slices().clearFaults();
}

// A 200 reply whose body never ends, sent as fast as the connection takes it by a server on a
// thread of its own: cut off and refused once it passes the cap, while it comes in; what it
// costs in memory stays far below the cap.
void TestDownloadFetch::endlessBodyIsCutOffAsItArrives()
{
    const SliceStream *s = service.catalogue().stream(1102);
    QVERIFY(s);
    QThread serverThread;
    serverThread.start();
    QObject context;
    context.moveToThread(&serverThread);
    SliceServer *server = nullptr;
    SliceFault fault;
    fault.bad = SliceFault::Bad::Endless;
    fault.badTimes = 100;
    TQQueuedCall::block(&context, [&] {
        server = new SliceServer(&service.catalogue());
        if (server->listen())
            server->setFault(s->indexId, 1, fault);
    });
    auto end = qScopeGuard([&] {
        TQQueuedCall::block(&context, [&] { delete server; });
        serverThread.quit();
        serverThread.wait();
    });
    QVERIFY(server->port() != 0);

    const QString dest = dir.filePath(QStringLiteral("endless.flac"));
    TQSliceFetch::Policy policy;
    policy.maxAttempts = 3;
    policy.firstBackoffMs = 20;
    TQSliceFetch fetch(&nam, server->baseUrl(s->indexId) + s->sliceName(1), dest, policy);
    QSignalSpy done(&fetch, &TQSliceFetch::finished);
    QSignalSpy failed(&fetch, &TQSliceFetch::failed);
    // Each attempt's peak on its own: on a loaded machine an attempt's buffers may still be
    // going while the next one starts, which says nothing of whether the body is held.
    qint64 before = resetPeakKb();
    QVERIFY(before > 0);
    qint64 growthKb = 0;
    int attempt = 0;
    auto notePeak = [&] {
        growthKb = std::max(growthKb, statusKb("VmHWM:") - before);
        before = resetPeakKb();
    };
    QElapsedTimer t;
    t.start();
    fetch.start();
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                 if (fetch.attempts() != attempt) {
                                     attempt = fetch.attempts();
                                     notePeak();
                                 }
                                 return done.count() + failed.count() == 1;
                             }()),
                             60000);
    notePeak();
    qInfo("endless body: refused after %lld ms, an attempt's peak memory growth at most %lld KiB",
          static_cast<long long>(t.elapsed()), static_cast<long long>(growthKb));
    QCOMPARE(done.count(), 0);
    QVERIFY2(failed.first().first().toString().startsWith(QLatin1String("refused")),
             qPrintable(failed.first().first().toString()));
    QCOMPARE(int(server->hits().size()), 3);
    QVERIFY(!QFile::exists(dest));
    QVERIFY(!QFile::exists(dest + QStringLiteral(".part")));
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers keep freed blocks (quarantine) and shadow memory: the process's size says
    // nothing here.
    return;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    return;
#endif
#endif
    // Mostly about 10 MB. On a loaded machine Qt's network thread now and then reads far past the
    // reply's read buffer before the cap is seen (up to 140 MB seen with twelve copies of this
    // test side by side): the bound still fails an attempt whose memory goes on growing with the body.
    const qint64 boundKb = 3 * policy.maxBytes / 1024;
    QVERIFY2(growthKb < boundKb, qPrintable(QStringLiteral("an attempt grew %1 KiB").arg(growthKb)));
}


// The network away (nothing listens, or nothing answers), the service failing or the disk full for
// longer than the attempts a refusal gets: the slice is asked for again until it comes, each
// pause longer than the one before up to the cap (no busy loop), and it comes whole.
void TestDownloadFetch::outagesAreWaitedOut_data()
{
    QTest::addColumn<int>("outage");
    QTest::addColumn<int>("failTimes");
    QTest::addColumn<bool>("diskFull");
    using O = SliceServer::Outage;
    QTest::newRow("nothing listens") << int(O::Refused) << 0 << false;
    QTest::newRow("nothing answers") << int(O::BlackHole) << 0 << false;
    QTest::newRow("the service fails") << int(O::None) << 1000 << false;
    QTest::newRow("the disk is full") << int(O::None) << 0 << true;
}

void TestDownloadFetch::outagesAreWaitedOut()
{
    QFETCH(int, outage);
    QFETCH(int, failTimes);
    QFETCH(bool, diskFull);
    const SliceStream *s = service.catalogue().stream(1102);
    QVERIFY(s);
    SliceFault fault;
    fault.failTimes = failTimes;
    fault.failStatus = 500;
    service.slices().clearFaults();
    service.slices().setFault(s->indexId, 1, fault);
    service.slices().clearHits();
    service.slices().setOutage(SliceServer::Outage(outage));
    auto restore = qScopeGuard([this] {
        service.slices().setOutage(SliceServer::Outage::None);
        service.slices().clearFaults();
    });
    const QString dest = dir.filePath(QStringLiteral("outage-%1.flac").arg(QTest::currentDataTag()));
    // Every write of an attempt gets "no space left on device" while the partial file is this.
    auto fillDisk = [&dest] { return QFile::link(QStringLiteral("/dev/full"), dest + QStringLiteral(".part")); };
    if (diskFull)
        QVERIFY(fillDisk());

    TQSliceFetch::Policy policy;
    policy.maxAttempts = 3;
    policy.timeoutMs = 300; // a black hole's attempt ends here
    policy.outageBackoffMs = 40;
    policy.outageMaxBackoffMs = 160;
    TQSliceFetch fetch(&nam, urlOf(*s, 1), dest, policy);
    QSignalSpy done(&fetch, &TQSliceFetch::finished);
    QSignalSpy failed(&fetch, &TQSliceFetch::failed);
    QSignalSpy full(&fetch, &TQSliceFetch::diskFull);
    const int outlast = 2 * policy.maxAttempts + 1;
    // The full disk stays full until the attempts are past the cap (told before the next one).
    connect(&fetch, &TQSliceFetch::diskFull, this, [&] {
        if (fetch.attempts() < outlast)
            fillDisk();
    });
    QElapsedTimer t;
    t.start();
    fetch.start();
    QTRY_VERIFY_WITH_TIMEOUT(fetch.attempts() >= outlast || !failed.isEmpty() || !done.isEmpty(), 30000);
    QVERIFY(failed.isEmpty());
    QVERIFY(done.isEmpty());
    // The pauses between the attempts so far: 40, 80, 160 ms and then 160 each.
    qint64 paused = 0;
    for (int i = 1; i < outlast; ++i)
        paused += std::min(policy.outageBackoffMs << std::min(i - 1, 8), policy.outageMaxBackoffMs);
    QVERIFY2(t.elapsed() >= paused, qPrintable(QStringLiteral("%1 attempts in %2 ms").arg(outlast).arg(t.elapsed())));
    // Told as a full disk (no space left on the device), each time.
    QVERIFY(diskFull ? full.count() >= outlast - 1 : full.isEmpty());
    service.slices().setOutage(SliceServer::Outage::None);
    service.slices().clearFaults();
    QTRY_VERIFY_WITH_TIMEOUT(!done.isEmpty() || !failed.isEmpty(), 10000);
    QVERIFY(failed.isEmpty());
    QVERIFY(!QFileInfo(dest + ".part").exists());
    const QByteArray pcm = pbtest::decodeFlacFile(dest);
    QCOMPARE(qint64(pcm.size() / 4), s->sliceFrameCount(1));
    QCOMPARE(pbtest::firstMismatch(pcm, s->seed(), s->sliceFirstFrame(1)), qint64(-1));
}

// A reply that stops mid-body on a connection that stays open: it is given up after half of what
// the device has still to play (never less than the floor, and no more than the idle timeout when
// nothing is known), and asked again on new connections.
void TestDownloadFetch::silentReplyIsAskedAgainInTime_data()
{
    QTest::addColumn<qint64>("aheadMs");
    QTest::addColumn<int>("givenUpAfterMs");
    QTest::newRow("3 s to play") << qint64(3000) << 1500;
    QTest::newRow("the device dry") << qint64(0) << 200;
    QTest::newRow("nothing plays") << qint64(-1) << 2500;
}

void TestDownloadFetch::silentReplyIsAskedAgainInTime()
{
    QFETCH(qint64, aheadMs);
    QFETCH(int, givenUpAfterMs);
    const SliceStream *s = service.catalogue().stream(1102);
    QVERIFY(s);
    SliceFault fault;
    fault.stallTimes = 1;
    service.slices().clearFaults();
    service.slices().setFault(s->indexId, 1, fault);
    service.slices().clearHits();
    const QString dest = dir.filePath(QStringLiteral("stall-%1.flac").arg(QTest::currentDataTag()));
    TQSliceFetch::Policy policy;
    policy.timeoutMs = 2500;
    policy.stallFloorMs = 200;
    TQSliceFetch fetch(&nam, urlOf(*s, 1), dest, policy);
    fetch.setTimeAhead([aheadMs] { return aheadMs; });
    int fresh = 0;
    QNetworkAccessManager other;
    fetch.setFreshClient([&] {
        ++fresh;
        return &other;
    });
    QSignalSpy done(&fetch, &TQSliceFetch::finished);
    QSignalSpy failed(&fetch, &TQSliceFetch::failed);
    QTest::ignoreMessage(
        QtInfoMsg, QRegularExpression(
                       QStringLiteral("nothing came for %1 ms: the connection is taken for dead").arg(givenUpAfterMs)));
    fetch.start();
    QTRY_VERIFY_WITH_TIMEOUT(!done.isEmpty() || !failed.isEmpty(), 20000);
    QCOMPARE(done.count(), 1);
    QCOMPARE(fetch.attempts(), 2);
    QCOMPARE(fresh, 1);
    QCOMPARE(fetch.client(), &other);
    const QByteArray pcm = pbtest::decodeFlacFile(dest);
    QCOMPARE(pbtest::firstMismatch(pcm, s->seed(), s->sliceFirstFrame(1)), qint64(-1));
    service.slices().clearFaults();
}

CW_TEST_MAIN(TestDownloadFetch)
#include "tst_download_fetch.moc"
