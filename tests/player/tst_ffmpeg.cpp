/*
 * Checks what TQFFmpeg reports about audio files (labels, tags, rates, covers, durations), what it
 * decodes and where a seek lands, with a short pass through TQFileWrapper. The inputs are
 * generated at run time: shared fixtures come from files(), further header shapes are written once
 * by moreFiles(), and mp3Tagged() builds one hand-made tag per table row around the audio that
 * bareMp3() cuts out. Exact decode and seek checks rely on signals whose sample values encode
 * their position, so they run at the source rate. Converted or lossy output is checked only for
 * length and loudness.
 */
#include "TestHome.h"
#include "TraceCapture.h"
#include "helper_AudioTestFiles.h"
#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioDevice.h"
#include "player/TQFFmpeg.h"
#include "player/TQFileWrapper.h"
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace fixtures;

namespace {
// Maps the short names used in the test tables to fixture paths. A name outside the map gives an
// empty string, so a new row needs an entry here; "missing" points at a path that is expected not
// to exist.
QString fileNamed(const QString &name)
{
    const Files &f = files();
    const QHash<QString, QString> map{
        {"flac16", f.flac16},     {"flac24", f.flac24}, {"flacLong", f.flacLong},
        {"mp3", f.mp3},           {"dsf", f.dsf},       {"wavPcm", f.wavPcm},
        {"notAudio", f.notAudio}, {"png", f.png},       {"missing", f.dir + "/nothing.flac"}};
    return map.value(name);
}

// MP3s of each MPEG version's rate table, one with a cover, one under a FLAC name, and a
// DSD128 file: the header shapes the tag reader reads rate and bits from.
struct MoreFiles
{
    QString mp3At48, mp3At22, mp3At8, mp3Cover, mp3AsFlac, dsd128, flacAfterId3;
};

// Writes the extra files on the first call and returns the same struct afterwards, with a filled
// mp3At48 as the sign that the work is done. The static QTemporaryDir keeps the files on disk
// until the process ends, so the paths stay usable across tests.
const MoreFiles &moreFiles()
{
    static QTemporaryDir tmp;
    static MoreFiles m;
    if (!m.mp3At48.isEmpty())
        return m;
    // Each MP3 lasts one second, because the frame count is set to the sample rate. The container
    // is named explicitly only for the MP3 that gets a .flac path, where name and content must
    // disagree.
    const auto mp3 = [](int rate, const QString &path, const QByteArray &cover = {}, const QString &container = {}) {
        Spec s;
        s.codec = QStringLiteral("libmp3lame");
        s.container = container;
        s.sampleRate = rate;
        s.frames = rate;
        s.signal = sweep(s.frames, rate);
        s.tags = {{QStringLiteral("title"), QStringLiteral("Rate %1").arg(rate)}};
        s.cover = cover;
        QString err;
        // A failed write only warns and the path is still returned, so the failure shows up later
        // in the row that reads the file.
        if (!writeAudio(path, s, &err))
            qWarning() << "fixtures:" << err;
        return path;
    };
    const QString d = tmp.path();
    m.mp3At48 = mp3(48000, d + QStringLiteral("/48.mp3"));
    m.mp3At22 = mp3(22050, d + QStringLiteral("/22.mp3"));
    m.mp3At8 = mp3(8000, d + QStringLiteral("/8.mp3"));
    m.mp3Cover = mp3(44100, d + QStringLiteral("/cover.mp3"), pngCover());
    m.mp3AsFlac = mp3(32000, d + QStringLiteral("/mp3.flac"), {}, QStringLiteral("mp3"));
    m.dsd128 = d + QStringLiteral("/128.dsf");
    // 5644800 Hz is 128 × 44100. FFmpeg counts DSD in bytes of eight one-bit samples, so the tests
    // expect 5644800 / 8 = 705600 Hz, shown as "705.6".
    writeDsf(m.dsd128, 0.5, {{QStringLiteral("TIT2"), QStringLiteral("Double")}}, 5644800);
    // Some taggers put an ID3v2 tag (here an empty one with padding) in front of a FLAC stream.
    m.flacAfterId3 = d + QStringLiteral("/id3.flac");
    QFile in(files().flac24);
    QFile out(m.flacAfterId3);
    if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
        out.write(QByteArray("ID3\x04\x00\x00\x00\x00\x00\x20", 10) + QByteArray(32, '\0') + in.readAll());
    return m;
}

// The MP3 frames of the fixture MP3, without its ID3v2 tag.
QByteArray bareMp3()
{
    // An unreadable fixture gives an empty array, and a file without a leading tag is returned
    // whole.
    QFile f(files().mp3);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = f.readAll();
    if (!all.startsWith("ID3"))
        return all;
    const auto b = [&all](int i) { return qint64(uchar(all.at(i))); };
    // ID3v2 stores its size in four bytes of 7 bits each, not counting the 10-byte header. Size
    // bytes 0, 0, 2, 1 mean 2 × 128 + 1 = 257, so the audio would start at offset 267.
    return all.mid(10 + (b(6) << 21 | b(7) << 14 | b(8) << 7 | b(9)));
}

// An MP3 whose tag of `kind` ("id3v2.2", "id3v2.3", "id3v1") holds `text` under `key` ("title",
// "artist", "album") in `encoding` (ID3v2's byte: 0 Latin-1, 1 UTF-16 with BOM).
QString mp3Tagged(const QString &dir, const QString &kind, const QString &key, const QByteArray &text, int encoding)
{
    const QByteArray audio = bareMp3();
    QByteArray file;
    // An ID3v1 tag is a fixed 128-byte block at the end of the file, with 30-byte fields for
    // title, artist and album at offsets 3, 33 and 63. It has no encoding byte, so `encoding` is
    // ignored here.
    if (kind == QLatin1String("id3v1")) {
        const int at = key == QLatin1String("title") ? 3 : key == QLatin1String("artist") ? 33 : 63;
        QByteArray tag = "TAG" + QByteArray(125, '\0');
        // Replacing as many bytes as are inserted keeps the block at 128 bytes. The text must fit
        // in 30 bytes, or it would run into the next field.
        tag.replace(at, text.size(), text);
        // The last byte is the genre; 0xff means none, while zero would name a real genre.
        tag[127] = char(0xff);
        file = audio + tag;
    } else {
        // ID3v2.2 frames have three-letter names and 3-byte sizes; v2.3 has four-letter names,
        // 4-byte sizes and two flag bytes.
        const bool v22 = kind == QLatin1String("id3v2.2");
        const QByteArray id = key == QLatin1String("title")    ? (v22 ? "TT2" : "TIT2")
                              : key == QLatin1String("artist") ? (v22 ? "TP1" : "TPE1")
                                                               : (v22 ? "TAL" : "TALB");
        // The encoding byte belongs to the frame body, so it counts in the size written below.
        const QByteArray body = char(encoding) + text;
        QByteArray frame = id;
        // Writes the size with the high byte first, in plain 8-bit bytes, unlike the tag header's
        // 7-bit ones. A 14-byte text makes a body of 15, stored as 00 00 0f in v2.2 and 00 00 00
        // 0f in v2.3.
        for (int shift = v22 ? 16 : 24; shift >= 0; shift -= 8)
            frame += char((body.size() >> shift) & 0xff);
        if (!v22)
            frame += QByteArray(2, '\0');
        frame += body;
        // The tag size covers the whole frame but not the 10-byte tag header. The v2.3 frame for a
        // 14-byte text is 4 + 4 + 2 + 15 = 25 bytes.
        const qint64 n = frame.size();
        file = QByteArray("ID3") + char(v22 ? 2 : 3) + QByteArray(2, '\0') + char((n >> 21) & 0x7f)
               + char((n >> 14) & 0x7f) + char((n >> 7) & 0x7f) + char(n & 0x7f) + frame + audio;
    }
    // The file is named after the current table row, so rows don't overwrite each other as long as
    // their tags differ. This works only inside a data-driven test, where QTest has a current row.
    const QString path = dir
                         + QStringLiteral("/%1.mp3").arg(
                             QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
    QFile out(path);
    // An empty path tells the caller that the file could not be written in full.
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size())
        return {};
    return path;
}

// GB18030 extends GBK and keeps its two-byte characters, so the Chinese characters used here come
// out as GBK bytes: "GBK版" becomes 3 + 2 = 5 bytes.
QByteArray gbk(const char *utf8)
{
    QStringEncoder e("GB18030");
    return e.encode(QString::fromUtf8(utf8));
}

// Reads a file to its end in the output format the tests rely on: interleaved 16-bit stereo, 4
// bytes per frame. A file that can't be opened gives an empty array.
QByteArray decodeAll(const QString &path, int rate, int *reads = nullptr)
{
    TQFFmpeg dec;
    if (!dec.initWithDSDFileName(path.toUtf8().constData(), rate))
        return {};
    QByteArray all;
    bool eof = false;
    int n = 0;
    while (!eof) {
        // The bytes are appended before the end flag is looked at, so audio delivered together
        // with the flag is kept. The loop ends only when the decoder sets that flag.
        all += dec.readDSDFileIsEOF(&eof);
        ++n;
    }
    if (reads)
        *reads = n;
    return all;
}
} // namespace

// QTest runs initTestCase first, then each test once for every row its matching _data slot adds.
class TestFFmpeg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A failure here stops the whole run, so the other tests can count on the fixture
        // directory.
        QVERIFY2(!files().dir.isEmpty(), "fixtures could not be written");
        cwaudio::AudioDevice::setNominalSampleRateOverride(44100);
    }

    // An empty label has more than one meaning: plain PCM has none, and neither has a file that is
    // missing or holds no audio.
    void labels_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("label");
        QTest::newRow("flac 16/44.1") << "flac16"
                                      << "FLAC|44.1khz/16bit";
        QTest::newRow("flac 24/96") << "flac24"
                                    << "FLAC|96.0khz/24bit";
        QTest::newRow("flac 8k mono") << "flacLong"
                                      << "FLAC|8.0khz/16bit";
        // MP3 stores no raw sample depth, so the bits stay 0 in the label.
        QTest::newRow("mp3 has no raw bits") << "mp3"
                                             << "MP3|44.1khz/0bit";
        QTest::newRow("dsd 2.8") << "dsf"
                                 << "DSD|2.8Mhz/1bit";
        QTest::newRow("pcm wav has no label") << "wavPcm"
                                              << "";
        QTest::newRow("not audio") << "notAudio"
                                   << "";
        QTest::newRow("image only") << "png"
                                    << "";
        QTest::newRow("missing") << "missing"
                                 << "";
    }
    void labels()
    {
        QFETCH(QString, file);
        QFETCH(QString, label);
        QCOMPARE(TQFFmpeg::readMusicBasicInfo(fileNamed(file).toUtf8().constData()), label);
    }

    // Checks the label from bare numbers, without a file. For DSD the rate passed in is bytes per
    // second: 352800 × 8 = 2822400 gives "2.8Mhz".
    void labelRules_data()
    {
        QTest::addColumn<int>("codec");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("bits");
        QTest::addColumn<QString>("label");
        QTest::newRow("dsd64 lsbf planar") << int(AV_CODEC_ID_DSD_LSBF_PLANAR) << 352800 << 0 << "DSD|2.8Mhz/1bit";
        QTest::newRow("dsd128 msbf") << int(AV_CODEC_ID_DSD_MSBF) << 705600 << 0 << "DSD|5.6Mhz/1bit";
        // Only a depth of 0 is shown as 1 bit for DSD; a given depth is kept.
        QTest::newRow("dsd lsbf with bits") << int(AV_CODEC_ID_DSD_LSBF) << 352800 << 8 << "DSD|2.8Mhz/8bit";
        // 1411200 × 8 is 11.2896 MHz, and the label expected is 11.2, not the rounded 11.3.
        QTest::newRow("dsd msbf planar") << int(AV_CODEC_ID_DSD_MSBF_PLANAR) << 1411200 << 0 << "DSD|11.2Mhz/1bit";
        // ADPCM in a WAV gets a "WAV" label, while the PCM row below gets none.
        QTest::newRow("ima adpcm wav") << int(AV_CODEC_ID_ADPCM_IMA_WAV) << 44100 << 4 << "WAV|44.1khz/4bit";
        QTest::newRow("pcm") << int(AV_CODEC_ID_PCM_S16LE) << 44100 << 16 << "";
        QTest::newRow("flac 192") << int(AV_CODEC_ID_FLAC) << 192000 << 24 << "FLAC|192.0khz/24bit";
    }
    void labelRules()
    {
        QFETCH(int, codec);
        QFETCH(int, rate);
        QFETCH(int, bits);
        QFETCH(QString, label);
        QCOMPARE(TQFFmpeg::basicInfoLabel(codec, rate, bits), label);
    }

    // "samplerate" is text in kHz with one decimal. "bitrate" holds bits per sample, hence 16 and
    // 24 for the FLAC files and 0 for the MP3.
    void tags_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("flac title utf-8") << "flac16"
                                          << "title"
                                          << "计数";
        QTest::newRow("artist is the artist tag alone") << "flac16"
                                                        << "artist"
                                                        << "First";
        QTest::newRow("album artist under its own key") << "flac16"
                                                        << "album_artist"
                                                        << "Second";
        QTest::newRow("flac album") << "flac16"
                                    << "album"
                                    << "Fixtures";
        QTest::newRow("flac samplerate") << "flac16"
                                         << "samplerate"
                                         << "44.1";
        QTest::newRow("flac bitrate") << "flac16"
                                      << "bitrate"
                                      << "16";
        QTest::newRow("24/96 samplerate") << "flac24"
                                          << "samplerate"
                                          << "96.0";
        QTest::newRow("24/96 bitrate") << "flac24"
                                       << "bitrate"
                                       << "24";
        QTest::newRow("mp3 id3 title") << "mp3"
                                       << "title"
                                       << "Lame";
        QTest::newRow("mp3 id3 artist") << "mp3"
                                        << "artist"
                                        << "Encoder";
        QTest::newRow("mp3 bitrate") << "mp3"
                                     << "bitrate"
                                     << "0";
        QTest::newRow("dsf id3 title") << "dsf"
                                       << "title"
                                       << "Bits";
        QTest::newRow("dsf id3 artist") << "dsf"
                                        << "artist"
                                        << "Delta";
        QTest::newRow("dsf id3 album") << "dsf"
                                       << "album"
                                       << "Sigma";
        // The tag map gives the DSD byte rate, 2822400 / 8 = 352800 Hz, while the label of the
        // same file says 2.8Mhz.
        QTest::newRow("dsf samplerate") << "dsf"
                                        << "samplerate"
                                        << "352.8";
    }
    void tags()
    {
        QFETCH(QString, file);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QVariantMap info = TQFFmpeg::ReadMusicInfo(fileNamed(file).toUtf8().constData());
        // Checked first because a missing key would otherwise look like an empty value; on failure
        // the keys that were found are printed.
        QVERIFY2(info.contains(key), qPrintable(QStringList(info.keys()).join(',')));
        QCOMPARE(info.value(key).toString(), value);
    }

    // Texts a tag marks Latin-1 hold GBK bytes when older Chinese taggers wrote them; real
    // Latin-1 names stay as they are, and other encodings are not touched.
    void latin1MarkedTags_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QString>("value");
        const QByteArray spring = gbk("M10 春江花月夜");
        QTest::newRow("v2.3 gbk title") << "id3v2.3"
                                        << "title" << spring << 0 << "M10 春江花月夜";
        QTest::newRow("v2.3 gbk artist") << "id3v2.3"
                                         << "artist" << gbk("周杰伦") << 0 << "周杰伦";
        QTest::newRow("v2.3 gbk album") << "id3v2.3"
                                        << "album" << gbk("GBK专辑") << 0 << "GBK专辑";
        // A single two-byte character must be enough to recognise GBK.
        QTest::newRow("v2.3 one gbk character") << "id3v2.3"
                                                << "album" << gbk("GBK版") << 0 << "GBK版";
        QTest::newRow("v2.2 gbk title") << "id3v2.2"
                                        << "title" << spring << 0 << "M10 春江花月夜";
        QTest::newRow("v1 gbk title") << "id3v1"
                                      << "title" << gbk("M11 春江花月夜") << 0 << "M11 春江花月夜";
        QTest::newRow("v1 gbk artist") << "id3v1"
                                       << "artist" << gbk("周杰伦") << 0 << "周杰伦";
        QTest::newRow("v2.3 latin-1 umlaut") << "id3v2.3"
                                             << "title"
                                             << QByteArray("Caf\xe9 M\xfc"
                                                           "ller")
                                             << 0 << "Café Müller";
        // The byte 0xf1 and the "a" after it also form a valid GBK pair, so being decodable is not
        // proof of GBK. The literal is split because "a" is a hex digit and would be taken into
        // the escape.
        QTest::newRow("v2.3 latin-1 tilde") << "id3v2.3"
                                            << "title"
                                            << QByteArray("Ma\xf1"
                                                          "ana")
                                            << 0 << "Mañana";
        // Two high bytes side by side look just like one GBK character, as in the "GBK版" row, yet
        // these have to stay Latin-1.
        QTest::newRow("v2.3 latin-1 letters in a row") << "id3v2.3"
                                                       << "title"
                                                       << QByteArray("A\xe7\xf5"
                                                                     "es")
                                                       << 0 << "Ações";
        // A high byte at the very end has no second byte to pair with, so it can't be GBK.
        QTest::newRow("v2.2 latin-1 sign") << "id3v2.2"
                                           << "title" << QByteArray("Op. 2 \xbd") << 0 << "Op. 2 ½";
        QTest::newRow("v1 latin-1") << "id3v1"
                                    << "title"
                                    << QByteArray("Caf\xe9 M\xfc"
                                                  "ller")
                                    << 0 << "Café Müller";
        QTest::newRow("v1 ascii") << "id3v1"
                                  << "title" << QByteArray("Plain") << 0 << "Plain";
        // These six UTF-8 bytes also split into three pairs within GBK's ranges, so UTF-8 has to
        // win over GBK.
        QTest::newRow("v1 utf-8 as before") << "id3v1"
                                            << "title" << QString("春江").toUtf8() << 0 << "春江";
        // Three high bytes leave one without a partner, which rules out GBK.
        QTest::newRow("v2.3 not gbk stays latin-1") << "id3v2.3"
                                                    << "title" << QByteArray("\xe9\xe9\xe9") << 0 << "ééé";
        // The bytes ff fe mark little-endian UTF-16, and the characters are copied in the host's
        // own byte order, so this row assumes a little-endian machine.
        const QByteArray utf16 = QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char *>(u"春江"), 4);
        QTest::newRow("v2.3 utf-16 untouched") << "id3v2.3"
                                               << "title" << utf16 << 1 << "春江";
    }
    void latin1MarkedTags()
    {
        QFETCH(QString, kind);
        QFETCH(QString, key);
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        QFETCH(QString, value);
        // Static, so the directory outlives the single row and all rows write into it.
        static QTemporaryDir dir;
        const QString path = mp3Tagged(dir.path(), kind, key, bytes, encoding);
        QVERIFY(!path.isEmpty());
        const QVariantMap info = TQFFmpeg::ReadMusicInfo(QFile::encodeName(path).constData());
        QCOMPARE(info.value(key).toString(), value);
        // Still read as the MP3 it is.
        QCOMPARE(info.value("samplerate").toString(), QString("44.1"));
    }

    // The rate and bits the tag reader takes from a file's header are the ones FFmpeg's full
    // stream analysis finds.
    void factsMatchTheStreamAnalysis_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("samplerate");
        QTest::newRow("flac 16/44.1 with cover") << files().flac16 << "44.1";
        QTest::newRow("flac 24/96") << files().flac24 << "96.0";
        QTest::newRow("flac 8k mono") << files().flacLong << "8.0";
        QTest::newRow("flac after an id3v2 tag") << moreFiles().flacAfterId3 << "96.0";
        QTest::newRow("mp3 mpeg-1 44.1") << files().mp3 << "44.1";
        QTest::newRow("mp3 mpeg-1 48") << moreFiles().mp3At48 << "48.0";
        // 22050 Hz is 22.05 kHz, which prints as 22.1 with one decimal.
        QTest::newRow("mp3 mpeg-2 22.05") << moreFiles().mp3At22 << "22.1";
        QTest::newRow("mp3 mpeg-2.5 8") << moreFiles().mp3At8 << "8.0";
        // The picture sits in the tag, so the first MP3 frame comes only after the image bytes.
        QTest::newRow("mp3 with a cover in its tag") << moreFiles().mp3Cover << "44.1";
        QTest::newRow("mp3 named .flac") << moreFiles().mp3AsFlac << "32.0";
        QTest::newRow("dsd64") << files().dsf << "352.8";
        QTest::newRow("dsd128") << moreFiles().dsd128 << "705.6";
        QTest::newRow("pcm wav") << files().wavPcm << "44.1";
    }
    void factsMatchTheStreamAnalysis()
    {
        QFETCH(QString, path);
        QFETCH(QString, samplerate);
        // Kept in a variable because the pointer into it is used by several statements; a
        // temporary would be gone after the first.
        const QByteArray p = path.toUtf8();
        const QVariantMap info = TQFFmpeg::ReadMusicInfo(p.constData());
        QCOMPARE(info.value("samplerate").toString(), samplerate);
        // Both sides are compared as text, so the rates have to agree to 0.1 kHz, not to the exact
        // hertz.
        QCOMPARE(info.value("samplerate").toString(),
                 QString::asprintf("%.01f", TQFFmpeg::readMusicSampleRate(p.constData()) / 1000));
        QCOMPARE(info.value("bitrate").toString(), QString::number(TQFFmpeg::readMusicBitRate(p.constData())));
    }

    // Tag values (titles, names) reach the log only when trace lines are asked for.
    void tagsStayOutOfTheLog_data()
    {
        QTest::addColumn<bool>("traceOn");
        QTest::newRow("by default") << false;
        QTest::newRow("trace lines asked for") << true;
    }
    void tagsStayOutOfTheLog()
    {
        QFETCH(bool, traceOn);
        // Must exist before the read, so that the lines logged by it are captured.
        cwtest::TraceCapture log(traceOn);
        const QVariantMap info = TQFFmpeg::ReadMusicInfo(fileNamed("flac16").toUtf8().constData());
        QCOMPARE(info.value("album").toString(), QString("Fixtures"));
        QCOMPARE(log.count(QStringLiteral("Fixtures")), traceOn ? 1 : 0);
    }

    void cover_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("hasCover");
        QTest::newRow("flac with cover") << "flac16" << true;
        QTest::newRow("flac without cover") << "flac24" << false;
        QTest::newRow("mp3 without cover") << "mp3" << false;
        QTest::newRow("mp3 with cover") << "mp3Cover" << true;
    }
    void cover()
    {
        QFETCH(QString, file);
        QFETCH(bool, hasCover);
        // "mp3Cover" is not in fileNamed's map and would give an empty path there.
        const QString path = file == QLatin1String("mp3Cover") ? moreFiles().mp3Cover : fileNamed(file);
        const QVariantMap info = TQFFmpeg::ReadMusicInfo(path.toUtf8().constData());
        // The key is present even without a picture; the value is then an empty array. An existing
        // cover must come back byte for byte as it was embedded.
        QVERIFY(info.contains("cover"));
        const QByteArray c = info.value("cover").toByteArray();
        QCOMPARE(!c.isEmpty(), hasCover);
        if (hasCover)
            QCOMPARE(c, pngCover());
    }

    // Failure looks different in each call: an empty map, a rate of 0.0, and 1 for the bits. That
    // 1 differs from the 0 an MP3 gives, and a picture without audio also yields it.
    void unreadableFiles()
    {
        QVERIFY(TQFFmpeg::ReadMusicInfo(fileNamed("missing").toUtf8().constData()).isEmpty());
        QCOMPARE(TQFFmpeg::readMusicSampleRate(fileNamed("missing").toUtf8().constData()), 0.0);
        QCOMPARE(TQFFmpeg::readMusicBitRate(fileNamed("missing").toUtf8().constData()), qint64(1));
        QCOMPARE(TQFFmpeg::readMusicBitRate(fileNamed("png").toUtf8().constData()), qint64(1));
        QVERIFY(!TQFFmpeg::ReadMusicInfo(fileNamed("png").toUtf8().constData()).contains("title"));
    }

    // Durations are whole seconds cut off, not rounded: 299.9 gives 299. Failure is -1.
    void durations_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("3.5 s truncated") << "flac16" << qint64(3);
        QTest::newRow("24/96 2 s") << "flac24" << qint64(2);
        QTest::newRow("4 min 59.9 s") << "flacLong" << qint64(299);
        QTest::newRow("dsf 2 s") << "dsf" << qint64(2);
        QTest::newRow("missing file fails") << "missing" << qint64(-1);
        QTest::newRow("not audio fails") << "notAudio" << qint64(-1);
    }
    void durations()
    {
        QFETCH(QString, file);
        QFETCH(qint64, seconds);
        QCOMPARE(TQFFmpeg::fethchDuration(fileNamed(file).toUtf8().constData()), seconds);
    }

    // Every frame of the file comes out, in order, at the source rate.
    void decodeIsComplete_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("rate");
        QTest::addColumn<qint64>("frames");
        // 3.5 seconds at 44100 Hz, written as 7 / 2 to stay in integers: 154350 frames.
        QTest::newRow("flac 16 with cover") << "flac16" << 44100 << qint64(44100 * 7 / 2);
        QTest::newRow("flac 24/96") << "flac24" << 96000 << qint64(96000 * 2);
        QTest::newRow("wav") << "wavPcm" << 44100 << qint64(44100);
    }
    void decodeIsComplete()
    {
        QFETCH(QString, file);
        QFETCH(int, rate);
        QFETCH(qint64, frames);
        const QByteArray all = decodeAll(fileNamed(file), rate);
        // The length is compared first, which also keeps the loop below inside the buffer.
        QCOMPARE(qint64(all.size()) / 4, frames);
        const qint16 *s = samples(all);
        for (qint64 n = 0; n < frames; ++n) {
            if (s[2 * n] != counterValue(n, 0) || s[2 * n + 1] != counterValue(n, 1))
                QFAIL(qPrintable(QString("sample %1 differs").arg(n)));
        }
    }

    // The cover's packet comes first in the file; the first read still gives audio.
    void firstReadAfterCoverGivesAudio()
    {
        TQFFmpeg dec;
        QVERIFY(dec.initWithDSDFileName(files().flac16.toUtf8().constData(), 44100));
        // Starts as true so that the check below proves the read itself cleared it.
        bool eof = true;
        const QByteArray first = dec.readDSDFileIsEOF(&eof);
        QVERIFY(!eof);
        QVERIFY(!first.isEmpty());
        QCOMPARE(samples(first)[0], counterValue(0, 0));
    }

    void otherFormatsDecode_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("rate");
        QTest::addColumn<double>("seconds");
        QTest::newRow("mp3") << "mp3" << 44100 << 2.0;
        QTest::newRow("dsf to 44.1") << "dsf" << 44100 << 2.0;
        QTest::newRow("dsf to 48") << "dsf" << 48000 << 2.0;
        QTest::newRow("flac 44.1 to 48") << "flac16" << 48000 << 3.5;
        QTest::newRow("mono 8k to 44.1") << "flacLong" << 44100 << 299.9;
    }
    void otherFormatsDecode()
    {
        QFETCH(QString, file);
        QFETCH(int, rate);
        QFETCH(double, seconds);
        const QByteArray all = decodeAll(fileNamed(file), rate);
        // Four bytes make a frame for every source, the mono one included, since the output is
        // always stereo.
        const double got = double(all.size()) / 4 / rate;
        // Resampling and lossy coding may shift the length a little; 0.06 s allows 2646 frames at
        // 44100 Hz.
        QVERIFY2(qAbs(got - seconds) < 0.06, qPrintable(QString::number(got)));
        // Something audible, not silence.
        qint64 energy = 0;
        const qint16 *s = samples(all);
        // Sums the second quarter of the samples, away from any silence at the start. For 2 s at
        // 44100 Hz, 352800 bytes hold 176400 samples, and indexes 44100 to 88199 are used.
        for (qint64 i = all.size() / 8; i < all.size() / 4; ++i)
            energy += qAbs(s[i]);
        QVERIFY(energy > 0);
    }

    // A decoder that failed to open must still set the end flag, or a loop like the one in
    // decodeAll would never finish.
    void unusableDecoderEndsAtOnce()
    {
        TQFFmpeg dec;
        QVERIFY(!dec.initWithDSDFileName(files().png.toUtf8().constData(), 44100));
        bool eof = false;
        QVERIFY(dec.readDSDFileIsEOF(&eof).isEmpty());
        QVERIFY(eof);
    }

    // After a seek the next sample out is the one at the asked time.
    void seekPositions_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("rate");
        QTest::addColumn<double>("seconds");
        QTest::newRow("16/44.1 at 0") << "flac16" << 44100 << 0.0;
        QTest::newRow("16/44.1 at 1.5") << "flac16" << 44100 << 1.5;
        QTest::newRow("16/44.1 mid-frame") << "flac16" << 44100 << 2.123;
        QTest::newRow("16/44.1 near end") << "flac16" << 44100 << 3.45;
        QTest::newRow("24/96 at 1.25") << "flac24" << 96000 << 1.25;
        QTest::newRow("back to 0.1 after end") << "flac16" << 44100 << 0.1;
    }
    void seekPositions()
    {
        QFETCH(QString, file);
        QFETCH(int, rate);
        QFETCH(double, seconds);
        TQFFmpeg dec;
        QVERIFY(dec.initWithDSDFileName(fileNamed(file).toUtf8().constData(), rate));
        bool eof = false;
        // Rows whose tag starts with "back" first read to the end, to check that seeking revives a
        // finished decoder. The others read once, so audio already decoded must not leak out after
        // the seek.
        if (QByteArray(QTest::currentDataTag()).startsWith("back")) {
            while (!eof)
                dec.readDSDFileIsEOF(&eof);
        } else {
            dec.readDSDFileIsEOF(&eof);
        }
        dec.seekToTime(float(seconds), 0);
        const QByteArray b = dec.readDSDFileIsEOF(&eof);
        QVERIFY(!b.isEmpty());
        // Goes through float because seekToTime is given a float, so both sides start from the
        // same rounded time. At 2.123 s and 44100 Hz that is about 93624.3, hence frame 93624.
        const qint64 n = qRound64(double(float(seconds)) * rate);
        QCOMPARE(samples(b)[0], counterValue(n, 0));
        QCOMPARE(samples(b)[1], counterValue(n, 1));
    }

    void fileWrapperReadsAndSeeks()
    {
        TQFileWrapper w;
        bool eof = false;
        // Without an open file, a read is empty and reports the end at once.
        QVERIFY(w.readDataOfLength(0, &eof).isEmpty());
        QVERIFY(eof);
        QVERIFY(w.prepareForDSDFile(files().flac16, 44100));
        // True for a FLAC file as well: it says that a file is open on this path, not that the
        // audio is DSD, and closeFile() resets it.
        QVERIFY(w.isDSD());
        QCOMPARE(w.fileSize(), quint64(QFileInfo(files().flac16).size()));
        w.seekToFileOffset(1.0f, 3.0f);
        // The length of 0 doesn't limit the read; audio still comes back.
        const QByteArray b = w.readDataOfLength(0, &eof);
        // The seek's first argument is in seconds: 1.0 lands on frame 44100.
        QCOMPARE(samples(b)[0], counterValue(44100, 0));
        // A second file replaces the first decoder.
        QVERIFY(w.prepareForDSDFile(files().wavPcm, 48000));
        // The output rate is the one asked for, not the file's own 44100.
        QCOMPARE(w.outputRate(), 48000);
        w.closeFile();
        QVERIFY(!w.isDSD());
        QVERIFY(w.readDataOfLength(0, &eof).isEmpty());
        QVERIFY(eof);
    }
};

CW_TEST_MAIN(TestFFmpeg)
#include "tst_ffmpeg.moc"
