// The slice downloader against the local service's slice server: one fetch per slice file
// whichever index object asks for it, and a track list that holds only the tracks in use.
#include "TestHome.h"
#include "helper_playback_pcm.h"

#include "foundation/TQAppConfig.h"
#include "player/TQGlobalDownloadQueue.h"
#include "slices/SliceService.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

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

CW_TEST_MAIN(TestDownloadQueue)
#include "tst_download_queue.moc"
