// Local files that are no music, or whose header lies, in the play queue: the window keeps
// answering, memory stays bounded and play goes on with the next entry.
#include "MainThreadWatch.h"
#include "TestHome.h"
#include "helper_AudioTestFiles.h"

#include "foundation/TQAppConfig.h"
#include "platform/TQFilePath.h"
#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/FFmpegLibrary.h"
#include "platform/audio/NullAudioQueue.h"
#include "player/TQFFmpeg.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlayerStatus.h"
#include "player/TQPlayerVC.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct DsfHeader
{
    quint32 channelType = 2; // stereo
    quint32 channels = 2;
    quint32 rate = 2822400; // DSD64
    quint32 bits = 1;
    quint32 blockPerChannel = 4096;
    int dataBytes = 139; // 92 + 139: the 231 bytes of the file that was found
};

void putLe(QByteArray &b, quint64 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
}

// A DSF file with the given header and silence as its data.
QByteArray dsfFile(const DsfHeader &h)
{
    QByteArray b("DSD ");
    putLe(b, 28, 8);
    putLe(b, 92 + quint64(h.dataBytes), 8);
    putLe(b, 0, 8); // no metadata
    b.append("fmt ");
    putLe(b, 52, 8);
    for (quint32 v : {1u, 0u, h.channelType, h.channels, h.rate, h.bits})
        putLe(b, v, 4);
    putLe(b, quint64(h.dataBytes) * 8 / qMax<quint32>(h.channels, 1), 8);
    putLe(b, h.blockPerChannel, 4);
    putLe(b, 0, 4);
    b.append("data");
    putLe(b, 12 + quint64(h.dataBytes), 8);
    b.append(QByteArray(h.dataBytes, char(0x69)));
    return b;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The same file with 32 bits replaced at `offset` (little endian, or big endian for FLAC).
QByteArray patched(const QString &path, int offset, quint32 value, bool bigEndian)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray b = f.readAll();
    uchar *p = reinterpret_cast<uchar *>(b.data()) + offset;
    if (bigEndian)
        qToBigEndian(value, p);
    else
        qToLittleEndian(value, p);
    return b;
}

TQLocalMusicModelPtr entryOf(const QString &url, const QString &title)
{
    auto m = std::make_shared<TQLocalMusicModel>();
    m->url = url;
    m->title = title;
    return m;
}

} // namespace

class TestHostileFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(TQAppConfig::dataPath()));
        QVERIFY(!fixtures::files().dir.isEmpty());
        cwaudio::NullAudioQueue::install(cwaudio::NullAudioQueue::Clock::RealTime, false);
        cwaudio::AudioDevice::setNominalSampleRateOverride(44100);
        // Loaded here, so that what the libraries take counts in no case below.
        QVERIFY(cwaudio::FFmpegLibrary::load());
    }

    // Headers no real file has are refused when the decoder opens them, at once and without
    // taking memory, and the tag reader spends no more on them; the real formats still open.
    void headersBeyondRealFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("opens");
        const auto dsf = [](auto change) {
            DsfHeader h;
            change(h);
            return dsfFile(h);
        };
        QTest::newRow("DSD64") << dsf([](DsfHeader &) {}) << true;
        QTest::newRow("DSD512") << dsf([](DsfHeader &h) { h.rate = 22579200; }) << true;
        QTest::newRow("DSD rate of 4.29 GHz") << dsf([](DsfHeader &h) { h.rate = 0xfffffff8u; }) << false;
        QTest::newRow("DSD rate of 268 MHz") << dsf([](DsfHeader &h) { h.rate = 268435456; }) << false;
        QTest::newRow("DSD1024") << dsf([](DsfHeader &h) { h.rate = 45158400; }) << false;
        // With a channel type the format leaves open (0), FFmpeg takes the count as written, up to
        // the 512 channels its decoder allows.
        QTest::newRow("9 channels") << dsf([](DsfHeader &h) {
            h.channelType = 0;
            h.channels = 9;
        }) << false;
        QTest::newRow("512 channels") << dsf([](DsfHeader &h) {
            h.channelType = 0;
            h.channels = 512;
            h.blockPerChannel = 1;
        }) << false;
        QTest::newRow("block of 1 MiB") << dsf([](DsfHeader &h) { h.blockPerChannel = 1 << 20; }) << false;
        // FLAC STREAMINFO: 20 bits of rate from byte 18 of the file; WAV: the rate at byte 24.
        const QString flac = fixtures::files().flac16;
        const QString wav = fixtures::files().wavPcm;
        QTest::newRow("FLAC at 44.1 kHz") << patched(flac, 18, (44100u << 12) | (1u << 9) | (15u << 4), true) << true;
        QTest::newRow("FLAC at 1 MHz") << patched(flac, 18, (1000000u << 12) | (1u << 9) | (15u << 4), true) << false;
        QTest::newRow("WAV at 768 kHz") << patched(wav, 24, 768000, false) << true;
        QTest::newRow("WAV at 100 MHz") << patched(wav, 24, 100000000, false) << false;
        QTest::newRow("WAV at 8 kHz") << patched(wav, 24, 8000, false) << true;
        QTest::newRow("WAV at 1 Hz") << patched(wav, 24, 1, false) << false;
        // A FLAC metadata block header is a type byte and 24 bits of length; the first one, at
        // byte 4, is the stream information.
        QTest::newRow("FLAC stream information of 16 MiB") << patched(flac, 4, 0x00ffffffu, true) << false;
    }
    void headersBeyondRealFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, opens);
        QVERIFY(!bytes.isEmpty());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file"));
        QVERIFY(writeFile(path, bytes));
        cwtest::MainThreadWatch watch;
        // Its own time: less what the thread waited for a processor on a loaded machine.
        cwtest::detail::ReadyWait ready;
        const qint64 readyBefore = ready.nanoseconds();
        QElapsedTimer clock;
        clock.start();
        cwaudio::AudioDecoder decoder;
        QCOMPARE(decoder.open(path, 44100), opens);
        if (opens) {
            QByteArray out;
            decoder.read(8, out);
        }
        decoder.close();
        // The scan's tag reader opens it too, within the same bounds.
        TQFFmpeg::ReadMusicInfo(QFile::encodeName(path).constData());
        const qint64 ownMs = clock.elapsed()
                             - qint64(cwtest::detail::ReadyWait::msBetween(readyBefore, ready.nanoseconds()));
        QVERIFY2(ownMs < 1000, qPrintable(QStringLiteral("%1 ms").arg(ownMs)));
        QVERIFY2(watch.peakGrowthMb() < 8, qPrintable(QStringLiteral("%1 MB").arg(watch.peakGrowthMb())));
    }

    // A FLAC file whose audio is followed by zeros up to 2 GB (a damaged copy): the file reader
    // gives its audio and then gives the rest up within a bounded read, in a few MB of memory,
    // and the tag reader reads it as quickly as any other.
    // A whole FLAC followed by zeros to 2 GB. A short one reaches the zeros while FFmpeg still
    // reads the stream's details at the open, a long one only while it plays.
    void damagedLargeFlacIsGivenUp_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::newRow("3.5 s of audio, then zeros") << 3.5;
        QTest::newRow("0.25 s of audio, then zeros") << 0.25;
    }
    void damagedLargeFlacIsGivenUp()
    {
        QFETCH(double, seconds);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("damaged.flac"));
        if (seconds == 3.5)
            QVERIFY(QFile::copy(fixtures::files().flac16, path));
        else
            QVERIFY(fixtures::writeFlacWithComments(path, seconds, {QByteArrayLiteral("TITLE=计数")}));
        QVERIFY(QFile::resize(path, qint64(2) << 30)); // sparse: no disk is used
        cwtest::MainThreadWatch watch;
        TQFFmpeg decoder;
        QVERIFY(decoder.initWithDSDFileName(QFile::encodeName(path).constData(), 44100));
        QByteArray all;
        bool eof = false;
        for (int reads = 0; !eof && reads < 100000; ++reads)
            all += decoder.readDSDFileIsEOF(&eof);
        QVERIFY(eof);
        QCOMPARE(all.size() / 4, qRound(44100 * seconds));
        // A seek reads too (FFmpeg looks for where it lands from the end of the file back), and
        // is given up as well; the reader then ends again.
        decoder.seekToTime(float(seconds * 0.8), 0);
        eof = false;
        for (int reads = 0; !eof && reads < 100000; ++reads)
            decoder.readDSDFileIsEOF(&eof);
        QVERIFY(eof);
        const QVariantMap tags = TQFFmpeg::ReadMusicInfo(QFile::encodeName(path).constData());
        QCOMPARE(tags.value("title").toString(), QStringLiteral("计数"));
        // Before, it grew by gigabytes until FFmpeg aborted; a few MB here (a sanitizer's build
        // keeps what is freed for a while, and counts some tens).
        QVERIFY2(watch.peakGrowthMb() < 64, qPrintable(QStringLiteral("%1 MB").arg(watch.peakGrowthMb())));
        qInfo("peak memory +%lld MB", watch.peakGrowthMb());
    }

    // A queue entry that is no file to read (a FIFO, a device, a header that lies) between the
    // press and a good file: the good one plays, and the window never waits for the bad one.
    void unreadableEntryIsSkipped_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to /dev/urandom") << "urandom";
        QTest::newRow("link to /dev/zero") << "zero";
        QTest::newRow("DSF of 231 bytes with a bogus rate") << "dsf";
        QTest::newRow("missing") << "missing";
        QTest::newRow("FLAC header and tags, then zeros to 2 GB") << "zeros";
    }
    void unreadableEntryIsSkipped()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString bad = dir.filePath(kind == "dsf" ? QStringLiteral("bad.dsf") : QStringLiteral("bad.flac"));
        const QByteArray native = QFile::encodeName(bad);
        if (kind == "fifo") {
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        } else if (kind == "dsf") {
            DsfHeader h;
            h.rate = 0xfffffff8u;
            QVERIFY(writeFile(bad, dsfFile(h)));
            QCOMPARE(QFileInfo(bad).size(), 231);
        } else if (kind == "zeros") {
            QVERIFY(QFile::copy(fixtures::files().flac16, bad));
            QVERIFY(QFile::resize(bad, qint64(2) << 30)); // sparse: no disk is used
        } else if (kind != "missing") {
            QCOMPARE(::symlink(kind == "zero" ? "/dev/zero" : "/dev/urandom", native.constData()), 0);
        }
        const QString good = dir.filePath(QStringLiteral("good.flac"));
        QVERIFY(QFile::copy(fixtures::files().flac16, good));

        TQPlayerVC vc;
        const TQLocalMusicModelPtr first = entryOf(QUrl::fromLocalFile(bad).toString(), QStringLiteral("bad"));
        const TQLocalMusicModelPtr second = entryOf(QUrl::fromLocalFile(good).toString(), QStringLiteral("good"));
        cwtest::MainThreadWatch watch;
        TQPlayListInstance::sharedInstance()->addSongs({first, second}, 0, true);
        QVERIFY2(QTest::qWaitFor(
                     [&] { return vc.localMusicModel() == second && vc.player()->status() == TQPlayerStatusPlaying; },
                     10000),
                 "the good file did not start");
        QCOMPARE(vc.bar().songName, QStringLiteral("good"));
        // A bad file read or opened on the main thread holds it for seconds (a FIFO for good); the
        // bound leaves room for a loaded machine and a sanitizer's build.
        QVERIFY2(watch.longestHoldMs() < cwtest::kHoldBoundMs,
                 qPrintable(QStringLiteral("held %1 ms").arg(watch.longestHoldMs())));
        QVERIFY2(watch.peakGrowthMb() < 100, qPrintable(QStringLiteral("%1 MB").arg(watch.peakGrowthMb())));
        qInfo("%s: main thread held at most %lld ms, peak memory +%lld MB", qPrintable(kind), watch.longestHoldMs(),
              watch.peakGrowthMb());
        vc.stopPlayNow();
        QTRY_COMPARE(vc.player()->status(), quint64(TQPlayerStatusStopped));
        TQPlayListInstance::sharedInstance()->removeAllSongs();
    }

    // A file whose name is no UTF-8 plays like any other.
    void nameThatIsNoUtf8Plays()
    {
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.path()) + "/caf\xe9 \xd2\xf4.flac";
        QVERIFY(QFile::copy(fixtures::files().flac16, dir.filePath(QStringLiteral("plain.flac"))));
        QCOMPARE(::rename(QFile::encodeName(dir.filePath(QStringLiteral("plain.flac"))).constData(), path.constData()),
                 0);
        TQPlayerVC vc;
        const TQLocalMusicModelPtr entry = entryOf(QStringLiteral("file://") + TQFilePath::fromNative(path),
                                                   QStringLiteral("odd"));
        TQPlayListInstance::sharedInstance()->addSongs({entry}, 0, true);
        QVERIFY(QTest::qWaitFor([&] { return vc.player()->status() == TQPlayerStatusPlaying; }, 10000));
        QCOMPARE(vc.localMusicModel(), entry);
        QTRY_VERIFY(vc.bar().typeLabel.startsWith(QStringLiteral("FLAC|")));
        QCOMPARE(vc.bar().sliderDuration, 3);
        vc.stopPlayNow();
        QTRY_COMPARE(vc.player()->status(), quint64(TQPlayerStatusStopped));
        TQPlayListInstance::sharedInstance()->removeAllSongs();
    }
};

CW_TEST_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
