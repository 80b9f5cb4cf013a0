#include "TestHome.h"

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/FFmpegLibrary.h"

#include <QFile>

using namespace cwaudio;

namespace {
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
        QFile::remove(path);
        if (!content.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        AudioDecoder decoder;
        QVERIFY(!decoder.open(path, 44100));
        QVERIFY(!decoder.isOpen());
    }
};

CW_TEST_MAIN(FFmpegLibraryTest)
#include "tst_ffmpeglibrary.moc"
