// The slice downloader against the local service's slice server: one fetch per slice file
// whichever index object asks for it, a track list that holds only the tracks in use, and slices
// taken only from the web.
#include "TestHome.h"
#include "helper_playback_pcm.h"

#include "foundation/TQAppConfig.h"
#include "player/TQGlobalDownloadQueue.h"
#include "slices/SliceService.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

class TestDownloadQueue : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void oneFetchPerFile_data();
    void oneFetchPerFile();
    void listKeepsTracksInUse();
    void givenUpTrackIsNotAskedForAgain();
    void slicesOnlyFromTheWeb_data();
    void slicesOnlyFromTheWeb();

private:
    SliceInfoModelPtr index(qint64 musicId)
    {
        const SliceStream *s = service.catalogue().stream(1000 + musicId);
        if (!s)
            return nullptr;
        SliceInfoModelPtr song = SliceInfoModel::modelWithDict(
            service.catalogue().segmentIndexContent(*s, service.slices().baseUrl(s->indexId)), s->indexId);
        return song && song->createSliceFilePaths() ? song : nullptr;
    }
    static bool allOnDisk(const SliceInfoModelPtr &song)
    {
        const QStringList &p = song->sliceFilePaths();
        return std::all_of(p.begin(), p.end(), [](const QString &f) { return QFile::exists(f); });
    }

    SliceService service;
};

void TestDownloadQueue::initTestCase()
{
    QVERIFY(service.start());
}

void TestDownloadQueue::init()
{
    QDir(TQAppConfig::streamCachePath()).removeRecursively();
    QVERIFY(QDir().mkpath(TQAppConfig::streamCachePath()));
    service.slices().clearFaults();
    service.slices().clearHits();
}

void TestDownloadQueue::cleanup()
{
    TQGlobalDownloadQueue::sharedInstance()->setDownloadingSongs({});
    TQGlobalDownloadQueue::sharedInstance()->sync();
    service.slices().clearFaults();
}

void TestDownloadQueue::oneFetchPerFile_data()
{
    QTest::addColumn<bool>("newIndexObject");
    QTest::newRow("same index object asked again") << false;
    QTest::newRow("track replayed: new index object, same files") << true;
}

// A track played again while its first slice is still on its way: the second ask must not start
// a second fetch into the same partial file (whose clean-up would delete the other's slice).
void TestDownloadQueue::oneFetchPerFile()
{
    QFETCH(bool, newIndexObject);
    const qint64 track = SliceCatalogue::TrackTen;
    const SliceStream *s = service.catalogue().stream(1000 + track);
    QVERIFY(s);
    SliceFault slow;
    slow.delayMs = 400;
    service.slices().setFault(s->indexId, 0, slow);
    TQGlobalDownloadQueue *downloads = TQGlobalDownloadQueue::sharedInstance();

    SliceInfoModelPtr first = index(track);
    QVERIFY(first);
    downloads->addASong(first);
    downloads->sync(); // its fetch of slice 0 is under way (the reply is held back)
    SliceInfoModelPtr again = newIndexObject ? index(track) : first;
    QVERIFY(again);
    downloads->addASong(again);
    downloads->downloadSliceNow(0);
    QTRY_VERIFY_WITH_TIMEOUT(allOnDisk(again), 20000);
    downloads->sync();

    int sliceZero = 0;
    for (const SliceServer::Hit &h : service.slices().hits())
        sliceZero += h.slice == 0;
    QCOMPARE(sliceZero, 1);
    for (int i = 0; i < s->sliceCount(); ++i) {
        const QString path = again->sliceFilePaths().at(i);
        QVERIFY2(!QFile::exists(path + QStringLiteral(".part")), qPrintable(path));
        const QByteArray pcm = pbtest::decodeFlacFile(path);
        QCOMPARE(qint64(pcm.size() / 4), s->sliceFrameCount(i));
        QCOMPARE(pbtest::firstMismatch(pcm, s->seed(), s->sliceFirstFrame(i)), qint64(-1));
    }
}

// Tracks neither playing nor prefetched leave the list (it held every track of the session).
void TestDownloadQueue::listKeepsTracksInUse()
{
    TQGlobalDownloadQueue *downloads = TQGlobalDownloadQueue::sharedInstance();
    const SliceInfoModelPtr a = index(SliceCatalogue::TrackFour), b = index(SliceCatalogue::TrackThree),
                            c = index(SliceCatalogue::TrackTen);
    QVERIFY(a && b && c);
    for (const SliceInfoModelPtr &t : {a, b, c})
        downloads->addASong(t);
    downloads->sync();
    QCOMPARE(downloads->downloadingSongs().size(), 3);
    downloads->retainSongs({c, b});
    downloads->sync();
    const QList<SliceInfoModelPtr> left = downloads->downloadingSongs();
    QCOMPARE(left.size(), 2);
    QVERIFY(left.contains(b) && left.contains(c));
    downloads->retainSongs({c});
    downloads->sync();
    QCOMPARE(downloads->downloadingSongs(), QList<SliceInfoModelPtr>{c});
}

// The player's request for a slice may reach the downloader after the track was given up (the
// request was sent first): nothing of the track is fetched again until it is started afresh.
void TestDownloadQueue::givenUpTrackIsNotAskedForAgain()
{
    TQGlobalDownloadQueue *downloads = TQGlobalDownloadQueue::sharedInstance();
    const SliceInfoModelPtr song = index(SliceCatalogue::TrackTen);
    QVERIFY(song);
    downloads->giveUp(song);
    downloads->askForSlice(song, 0);
    downloads->sync();
    QVERIFY(downloads->downloadingSongs().isEmpty());
    QVERIFY(service.slices().hits().isEmpty());

    downloads->addASong(song); // played again
    QTRY_VERIFY_WITH_TIMEOUT(allOnDisk(song), 20000);
}

void TestDownloadQueue::slicesOnlyFromTheWeb_data()
{
    QTest::addColumn<QString>("base"); // "{local}" stands for a folder holding the very slices
    QTest::addColumn<bool>("fetched");
    QTest::newRow("the service's slice server") << QString() << true;
    QTest::newRow("file:// base naming local files") << QStringLiteral("file://{local}/") << false;
    QTest::newRow("a path with no scheme") << QStringLiteral("{local}/") << false;
}

// A slice index whose base is not on the web: every slice goes the failure path, and no file of
// the user is copied into the slice cache.
void TestDownloadQueue::slicesOnlyFromTheWeb()
{
    QFETCH(QString, base);
    QFETCH(bool, fetched);
    const SliceStream *s = service.catalogue().stream(1000 + SliceCatalogue::TrackThree);
    QVERIFY(s);
    QTemporaryDir local;
    QVERIFY(local.isValid());
    for (int i = 0; i < s->sliceCount(); ++i) {
        QFile f(local.filePath(s->sliceName(i)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(service.slices().sliceBytes(*s, i));
    }
    service.setIndexBaseUrl(s->indexId, base.replace(QStringLiteral("{local}"), local.path()));
    const std::optional<QJsonObject> reply = service.reply(QStringLiteral("streaming/play/get_segment_index"),
                                                           QJsonObject{
                                                               {"content", QJsonObject{{"indexId", s->indexId}}}});
    service.setIndexBaseUrl(s->indexId, QString());
    QVERIFY(reply);
    const SliceInfoModelPtr song = SliceInfoModel::modelWithDict(reply->value(QStringLiteral("content")).toObject(),
                                                                 s->indexId);
    QVERIFY(song && song->createSliceFilePaths());

    TQGlobalDownloadQueue *downloads = TQGlobalDownloadQueue::sharedInstance();
    int landed = 0, failed = 0;
    connect(downloads, &TQGlobalDownloadQueue::sliceDownloaded, this,
            [&](const SliceInfoModelPtr &t, qint32) { landed += t == song; });
    connect(downloads, &TQGlobalDownloadQueue::sliceFailed, this,
            [&](const SliceInfoModelPtr &t, qint32, const QString &) { failed += t == song; });
    downloads->addASong(song);
    QTRY_VERIFY_WITH_TIMEOUT(landed + failed == s->sliceCount(), 20000);
    disconnect(downloads, nullptr, this, nullptr);
    QCOMPARE(landed, fetched ? s->sliceCount() : 0);
    QCOMPARE(allOnDisk(song), fetched);
    for (const QString &path : song->sliceFilePaths())
        QCOMPARE(QFile::exists(path), fetched);
}

CW_TEST_MAIN(TestDownloadQueue)
#include "tst_download_queue.moc"
