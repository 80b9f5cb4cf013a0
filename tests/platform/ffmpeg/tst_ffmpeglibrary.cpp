/*
 * Checks that FFmpeg is loaded at run time by the first decode, and which inputs a decoder accepts
 * or refuses. The load state belongs to the whole process, so the first test looks at it before
 * and after its own decode, and the later ones only ask whether an open succeeds. Their inputs are
 * a FLAC file from the test data and files written into the test home.
 */
#include "TestHome.h"

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/FFmpegLibrary.h"

#include <QFile>

using namespace cwaudio;

namespace {
// A quarter second of 16-bit stereo silence as a WAV file.
QByteArray wavFile()
{
    // 11025 frames of 4 bytes (two channels of 16 bits) make 44100 bytes, a quarter second at
    // 44100 Hz.
    const quint32 data = 11025 * 4;
    QByteArray h;
    // RIFF numbers are little-endian, so the low byte goes first whatever the host's byte order.
    auto u32 = [&h](quint32 v) {
        for (int i = 0; i < 4; ++i)
            h.append(char((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&h](quint16 v) {
        h.append(char(v & 0xff));
        h.append(char(v >> 8));
    };
    h += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data header give 36, so 44136 here.
    u32(36 + data);
    h += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(2);
    u32(44100);
    u32(44100 * 4);
    u16(4);
    u16(16);
    h += "data";
    u32(data);
    return h + QByteArray(int(data), '\0');
}

// An unreadable maps file also gives false, so the check after the decode, which expects true, is
// what shows that the lookup works.
bool mapped(const char *name)
{
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}
} // namespace

// FFmpeg is opened by the first decode, in a process that was not linked against it.
class FFmpegLibraryTest : public QObject
{
    Q_OBJECT
private slots:
    // Keep this slot first: Qt Test runs slots in declaration order, and a decoder opened by an
    // earlier one could already have loaded FFmpeg.
    void opensOnFirstDecodeOnly()
    {
        QVERIFY2(!mapped("libavcodec"), "this test must not link FFmpeg");
        {
            // What start-up makes of the audio path touches nothing of FFmpeg's.
            SourceFormat a;
            SourceFormat b = a;
            b = a;
            AudioConverter converter;
            converter.clear();
            AudioDecoder idle;
            QVERIFY(!idle.isOpen());
        }
        QVERIFY(!FFmpegLibrary::isLoaded());
        QVERIFY(!mapped("libavcodec"));

        AudioDecoder decoder;
        QVERIFY(decoder.open(QStringLiteral(CW_TEST_DATA_DIR "/tone.flac"), 44100));
        QVERIFY(FFmpegLibrary::isLoaded());
        QVERIFY(mapped("libavcodec"));
        QByteArray pcm;
        // Any status but Data ends the loop, an error included; that would show as a short total
        // in the size check.
        while (decoder.read(16, pcm) == AudioDecoder::Status::Data) {
        }
        // 0.25 s at 44.1 kHz, stereo 16-bit, sample-exact.
        QCOMPARE(pcm.size(), 11025 * AudioConverter::kBytesPerFrame);
        QCOMPARE(decoder.sourceSampleRate(), 44100);

        // Formats copied once FFmpeg is open keep their layouts.
        SourceFormat f = decoder.converter().inputFormat();
        SourceFormat g;
        g = f;
        QVERIFY(g == f);
        QCOMPARE(g.layout.nb_channels, 2);
    }

    void unreadableInputIsRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not audio") << QByteArray("plain text, no audio in here\n");
    }
    void unreadableInputIsRefused()
    {
        QFETCH(QByteArray, content);
        const QString path = cwtest::testHome() + "/input.flac";
        // A file left by an earlier row or run would make the "missing" row open something.
        QFile::remove(path);
        // Empty content stands for no file at all, not for an empty file.
        if (!content.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        AudioDecoder decoder;
        QVERIFY(!decoder.open(path, 44100));
        QVERIFY(!decoder.isOpen());
    }

    // Slices open as FLAC and nothing else; no file name reaches a protocol but the local file's.
    void inputKinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("flacOnly");
        QTest::addColumn<bool>("opens");
        const QString flac = QStringLiteral(CW_TEST_DATA_DIR "/tone.flac");
        const QString wav = cwtest::testHome() + "/tone.wav";
        QTest::newRow("FLAC as a slice") << flac << true << true;
        QTest::newRow("FLAC probed") << flac << false << true;
        QTest::newRow("WAV as a slice") << wav << true << false;
        QTest::newRow("WAV probed") << wav << false << true;
        QTest::newRow("file: protocol named") << "file:" + flac << true << true;
        // The path behind the prefix opens by itself in the rows above, so a refusal here comes
        // from the prefix.
        QTest::newRow("concat protocol, probed") << "concat:" + flac << false << false;
        QTest::newRow("concat protocol, as a slice") << "concat:" + flac << true << false;
        QTest::newRow("subfile protocol") << "subfile,,start,0,end,0,,:" + flac << false << false;
    }
    void inputKinds()
    {
        QFETCH(QString, name);
        QFETCH(bool, flacOnly);
        QFETCH(bool, opens);
        QFile wav(cwtest::testHome() + "/tone.wav");
        QVERIFY(wav.open(QIODevice::WriteOnly | QIODevice::Truncate));
        wav.write(wavFile());
        // Closing flushes the file, so the decoder finds the whole WAV on disk.
        wav.close();
        AudioDecoder decoder;
        QCOMPARE(decoder.open(name, 44100, false, nullptr, flacOnly ? InputKind::Flac : InputKind::Probe), opens);
    }
};

CW_TEST_MAIN(FFmpegLibraryTest)
#include "tst_ffmpeglibrary.moc"
