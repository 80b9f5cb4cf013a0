// The plain slice player against the local service's slices (downloaded by the slice downloader),
// on a null output with a virtual clock: when it starts, what it plays, seeks to slices not yet on
// disk, and that it opens no output while nothing plays.
#include "QueuedSpy.h"
#include "TestHome.h"
#include "helper_playback_pcm.h"

#include "foundation/TQAppConfig.h"
#include "platform/NSNotificationCenter.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioQueue.h"
#include "player/TQGlobalDownloadQueue.h"
#include "player/idle/TQPlayer.h"
#include "slices/SliceService.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <atomic>

using namespace std::chrono_literals;

class TestSlicePlayer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensNoOutputWhileNothingPlays();
    void pauseWhileWaitingAndPlayStop();
    void startsOnceFiveSlicesAreOnDisk();
    void seekIntoSliceNotOnDisk();

private:
    // The ten-slice track's index, its slice files fetched from the slice server except `missing`.
    SliceInfoModelPtr downloadedTrack(const QList<int> &missing);
    QByteArray recorded() const
    {
        cwaudio::NullAudioQueue *q = lastQueue.load();
        return q ? q->recorded() : QByteArray();
    }
    std::unique_ptr<TQPlayer> makePlayer()
    {
        auto p = std::make_unique<TQPlayer>();
        p->setPassInterval(5ms);
        return p;
    }

    SliceService service;
    const SliceStream *stream = nullptr;
    std::atomic<int> opened{0};
    std::atomic<cwaudio::NullAudioQueue *> lastQueue{nullptr};
};

void TestSlicePlayer::initTestCase()
{
    QVERIFY(QDir().mkpath(TQAppConfig::streamCachePath()));
    cwaudio::AudioDevice::setNominalSampleRateOverride(SliceCatalogue::kSampleRate);
    cwaudio::AudioQueue::setFactory([this](const cwaudio::PcmFormat &format) {
        auto q = std::make_unique<cwaudio::NullAudioQueue>(format, cwaudio::NullAudioQueue::Clock::Virtual, true);
        lastQueue = q.get();
        ++opened;
        return std::unique_ptr<cwaudio::AudioQueue>(std::move(q));
    });
    QVERIFY(service.start());
    stream = service.catalogue().stream(1000 + SliceCatalogue::TrackTen);
    QVERIFY(stream);
    QCOMPARE(stream->sliceCount(), 10);
}

void TestSlicePlayer::init()
{
    opened = 0;
    lastQueue = nullptr;
    QDir(TQAppConfig::streamCachePath()).removeRecursively();
    QVERIFY(QDir().mkpath(TQAppConfig::streamCachePath()));
}

void TestSlicePlayer::cleanup()
{
    TQGlobalDownloadQueue::sharedInstance()->setDownloadingSongs({});
    TQGlobalDownloadQueue::sharedInstance()->sync();
}

SliceInfoModelPtr TestSlicePlayer::downloadedTrack(const QList<int> &missing)
{
    const QJsonObject content = service.catalogue().segmentIndexContent(*stream,
                                                                        service.slices().baseUrl(stream->indexId));
    SliceInfoModelPtr song = SliceInfoModel::modelWithDict(content, stream->indexId);
    if (!song || !song->createSliceFilePaths())
        return nullptr;
    TQGlobalDownloadQueue *downloads = TQGlobalDownloadQueue::sharedInstance();
    QSignalSpy done(downloads, &TQGlobalDownloadQueue::sliceDownloaded);
    downloads->addASong(song);
    const QStringList &paths = song->sliceFilePaths();
    auto all = [&paths] {
        return std::all_of(paths.begin(), paths.end(), [](const QString &p) { return QFile::exists(p); });
    };
    if (!QTest::qWaitFor(all, 20000))
        return nullptr;
    downloads->setDownloadingSongs({});
    downloads->sync();
    for (int i : missing)
        QFile::remove(paths.at(i));
    return song;
}

void TestSlicePlayer::opensNoOutputWhileNothingPlays()
{
    auto player = makePlayer();
    QCOMPARE(player->status(), quint64(TQPlayerStatusStopped));
    QVERIFY(!player->isPlayingOrWaiting());
    QVERIFY(player->outputQueue());
    // "PlayStop" with nothing playing: it stops and cleans up all the same.
    NSNotificationCenter::defaultCenter()->postNotificationName(QStringLiteral("PlayStop"));
    QCoreApplication::processEvents();
    player->pause();
    player->seekToTime(0.5f);
    QCOMPARE(player->status(), quint64(TQPlayerStatusStopped));
    QCOMPARE(player->progress(), 0.0);
    // Made with a slice index only: it has no audio file player and cannot start.
    TQPlayer loaded(std::make_shared<SliceInfoModel>());
    QVERIFY(!loaded.outputQueue());
    loaded.play();
    QCOMPARE(loaded.status(), quint64(TQPlayerStatusStopped));
    QCOMPARE(opened.load(), 0);
}

void TestSlicePlayer::pauseWhileWaitingAndPlayStop()
{
    const SliceInfoModelPtr song = downloadedTrack({4, 5, 6, 7, 8, 9});
    QVERIFY(song);
    auto player = makePlayer();
    cwtest::QueuedSpy status(player.get(), &TQPlayer::statusChanged);
    player->prepareToPlaySong(song);
    player->play();
    QTRY_COMPARE(player->status(), quint64(TQPlayerStatusWaiting));
    player->pause();
    QTRY_COMPARE(player->status(), quint64(TQPlayerStatusPaused));
    player->play();
    QTRY_COMPARE(player->status(), quint64(TQPlayerStatusWaiting)); // back to what it was doing
    // "PlayStop" ends the worker that waits for slice 4.
    NSNotificationCenter::defaultCenter()->postNotificationName(QStringLiteral("PlayStop"));
    QTRY_COMPARE(player->status(), quint64(TQPlayerStatusStopped));
    QCOMPARE(opened.load(), 0);
    // The worker reports a status after setting it: the last report may still be on its way.
    QTRY_COMPARE(status.count(), 4);
}

void TestSlicePlayer::startsOnceFiveSlicesAreOnDisk()
{
    const SliceInfoModelPtr song = downloadedTrack({});
    QVERIFY(song);
    const QString slice4 = song->sliceFilePaths().at(4);
    QVERIFY(QFile::rename(slice4, slice4 + QStringLiteral(".aside")));
    // Slice 7 too: the player stops on it, and it is fetched again before the track goes on.
    QVERIFY(QFile::remove(song->sliceFilePaths().at(7)));

    auto player = makePlayer();
    cwtest::QueuedSpy status(player.get(), &TQPlayer::statusChanged);
    player->prepareToPlaySong(song);
    player->play();
    QTRY_VERIFY(player->passCount() >= 12);
    QCOMPARE(player->status(), quint64(TQPlayerStatusWaiting));
    QCOMPARE(opened.load(), 0);

    QVERIFY(QFile::rename(slice4 + QStringLiteral(".aside"), slice4));
    QTRY_COMPARE_WITH_TIMEOUT(player->status(), quint64(TQPlayerStatusStopped), 20000);
    // Waiting, playing, waiting for slice 7, playing again, stopped at the end.
    QTRY_COMPARE(status.count(), 5);
    const QByteArray pcm = recorded();
    QCOMPARE(qint64(pcm.size() / 4), stream->samples);
    QCOMPARE(pbtest::firstMismatch(pcm, stream->seed(), 0), qint64(-1));
    QCOMPARE(opened.load(), 1);
}

void TestSlicePlayer::seekIntoSliceNotOnDisk()
{
    const SliceInfoModelPtr song = downloadedTrack({4, 5, 6, 7, 8, 9});
    QVERIFY(song);
    auto player = makePlayer();
    player->prepareToPlaySong(song);
    player->play();
    QTRY_VERIFY(player->passCount() >= 8);
    QCOMPARE(player->status(), quint64(TQPlayerStatusWaiting));
    // 0.8 of 9.5 s: slice 7 (0.6 s in). The downloader is sent to it, then the rest follows; the
    // player was stopped, so the slice starts from its beginning.
    cwtest::QueuedSpy status(player.get(), &TQPlayer::statusChanged);
    player->seekToTime(0.8f);
    QCOMPARE(player->progress(), double(0.8f) * 9.5);
    QTRY_COMPARE_WITH_TIMEOUT(player->status(), quint64(TQPlayerStatusStopped), 20000);
    QTRY_VERIFY(status.contains(QVariantList{quint64(TQPlayerStatusPlaying)}));
    const QByteArray pcm = recorded();
    const qint64 from = stream->sliceFirstFrame(7);
    QCOMPARE(qint64(pcm.size() / 4), stream->samples - from);
    QCOMPARE(pbtest::firstMismatch(pcm, stream->seed(), from), qint64(-1));
}

CW_TEST_MAIN(TestSlicePlayer)
#include "tst_slice_player.moc"
