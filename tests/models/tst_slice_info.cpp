// The slice index: conversion, slice paths and URLs, cache folder, timing and validity.
#include "ModelFixture.h"
#include "TestHome.h"

#include "foundation/TQAppConfig.h"
#include "models/SliceInfoModel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// Follows a slice index from the reply to the files on disk. Conversion fills the plain fields,
// and createSliceFilePaths then checks validity, makes the track folder and derives the local
// paths and the download URLs. Before that call both lists are empty, and after a refused one they
// stay empty. The slots write real folders into one cache below the test home, and most use index
// ids of their own to stay apart. Timing is computed from the plain fields alone and needs no
// folder.
class TestSliceInfo : public QObject
{
    Q_OBJECT

private slots:
    void conversion();
    void pathsAndUrls();
    void tenThousandAndFirstSlice();
    void foldersKeyedByTrackAndQuality_data();
    void foldersKeyedByTrackAndQuality();
    void existingFolderReused();
    void invalidIndexes_data();
    void invalidIndexes();
    void timing_data();
    void timing();

private:
    // Reads the fixture anew on each call, so a slot can change its copy without affecting the
    // others.
    static QJsonObject content() { return loadModelFixture("slice_index.json").value("content").toObject(); }
};

void TestSliceInfo::conversion()
{
    const auto s = SliceInfoModel::modelWithDict(content(), 777);
    QCOMPARE(s->baseUrl, QString("https://cdn.example/slices/"));
    QCOMPARE(s->frameSize, 4096);
    QCOMPARE(s->musicId, qint64(42));
    QCOMPARE(s->names, (QStringList{"a.flac", "b.flac", "c.flac"}));
    QCOMPARE(s->sampleBit, 24);
    QCOMPARE(s->sampleRate, 44100);
    QCOMPARE(s->samples, 441000);
    QCOMPARE(s->segmentSize, 10);
    QCOMPARE(s->segments, 3);
    QCOMPARE(s->indexId, qint64(777)); // from the request when the reply has none
    // Derived fields never come from the reply.
    QVERIFY(s->sliceFilePaths().isEmpty());
    QVERIFY(s->sliceDownloadList().isEmpty());
    // Together with the two empty lists this shows that conversion alone prepares nothing for
    // download; that takes createSliceFilePaths.
    QCOMPARE(s->downloadIndex, 0);
    QVERIFY(s->isValid());
}

void TestSliceInfo::pathsAndUrls()
{
    const auto s = SliceInfoModel::modelWithDict(content(), 777);
    QVERIFY(s->createSliceFilePaths());
    // The folder is the cache path, then the music id, then the index id: 42 from the fixture and
    // 777 from the argument.
    const QString folder = TQAppConfig::streamCachePath() + "/42/777";
    // Guards the machine running the test: the slots create folders and files, which must land in
    // the test home and not in a user's real cache.
    QVERIFY(folder.startsWith(cwtest::testHome()));
    QVERIFY(folder.startsWith(cwtest::testHome() + "/.cache/" CW_BUNDLE_IDENTIFIER "/"));
    // Local files are named by position, padded to four digits, and not by the names in the reply:
    // a.flac is stored as 0000.flac. The URLs below do use the reply's names, in the same order,
    // so entry i of one list belongs to entry i of the other.
    QCOMPARE(s->sliceFilePaths(), (QStringList{folder + "/0000.flac", folder + "/0001.flac", folder + "/0002.flac"}));
    QCOMPARE(s->sliceDownloadList(),
             (QStringList{"https://cdn.example/slices/a.flac", "https://cdn.example/slices/b.flac",
                          "https://cdn.example/slices/c.flac"}));
    QVERIFY(QFileInfo(folder).isDir());

    // Joined as they are: no slash added between base URL and name.
    QJsonObject c = content();
    // With the base "X" and the name "a.flac" the URL is "Xa.flac". The base URL in the reply must
    // therefore bring its own closing slash.
    c.insert("baseUrl", "X");
    const auto joined = SliceInfoModel::modelWithDict(c, 778);
    QVERIFY(joined->createSliceFilePaths());
    QCOMPARE(joined->sliceDownloadList().first(), QString("Xa.flac"));
}

void TestSliceInfo::tenThousandAndFirstSlice()
{
    QJsonObject c = content();
    QJsonArray names;
    for (int i = 0; i < 10001; ++i)
        names.append(QString("s%1").arg(i));
    c.insert("names", names);
    const auto s = SliceInfoModel::modelWithDict(c, 9);
    QVERIFY(s->createSliceFilePaths());
    QCOMPARE(s->sliceFilePaths().size(), 10001);
    // Four digits are a minimum width, not a limit. Position 9999 still fits, and 10000 simply
    // grows to five digits, so it neither wraps nor collides with an earlier file.
    QVERIFY(s->sliceFilePaths().at(9999).endsWith("/9999.flac"));
    QVERIFY(s->sliceFilePaths().at(10000).endsWith("/10000.flac"));
    // The name "s10000" has no extension and the URL gets none, although the local file ends in
    // .flac.
    QCOMPARE(s->sliceDownloadList().at(10000), QString("https://cdn.example/slices/s10000"));
}

void TestSliceInfo::foldersKeyedByTrackAndQuality_data()
{
    QTest::addColumn<qint64>("musicA");
    QTest::addColumn<qint64>("indexA");
    QTest::addColumn<qint64>("musicB");
    QTest::addColumn<qint64>("indexB");
    // Same music id, different index id: this is the pair that would share a folder if the path
    // were built from the track alone.
    QTest::newRow("two qualities of one track") << qint64(42) << qint64(1) << qint64(42) << qint64(2);
    QTest::newRow("two tracks") << qint64(42) << qint64(1) << qint64(43) << qint64(1);
    // The index ids differ just in the last digit and exceed 32 bits, so the full numbers have to
    // appear in the path.
    QTest::newRow("ids above 32 bits") << qint64(3000000000LL) << qint64(4000000001LL) << qint64(3000000000LL)
                                       << qint64(4000000002LL);
}

void TestSliceInfo::foldersKeyedByTrackAndQuality()
{
    QFETCH(qint64, musicA);
    QFETCH(qint64, indexA);
    QFETCH(qint64, musicB);
    QFETCH(qint64, indexB);
    QJsonObject c = content();
    c.insert("musicId", musicA);
    const auto a = SliceInfoModel::modelWithDict(c, indexA);
    // Inserting under an existing key replaces its value. The first model is already built from
    // the old one, so both can use the same object in turn.
    c.insert("musicId", musicB);
    const auto b = SliceInfoModel::modelWithDict(c, indexB);
    QVERIFY(a->createSliceFilePaths());
    QVERIFY(b->createSliceFilePaths());
    QVERIFY(a->trackFolder().endsWith(QString("/.Music/%1/%2").arg(musicA).arg(indexA)));
    QVERIFY(b->trackFolder().endsWith(QString("/.Music/%1/%2").arg(musicB).arg(indexB)));
    // Both indexes have the same three slice names and so the same file names 0000 to 0002; the
    // folder is all that keeps their paths apart.
    for (const QString &p : a->sliceFilePaths())
        QVERIFY(!b->sliceFilePaths().contains(p));
}

void TestSliceInfo::existingFolderReused()
{
    const auto s = SliceInfoModel::modelWithDict(content(), 31);
    QVERIFY(QDir().mkpath(s->trackFolder()));
    QFile kept(s->trackFolder() + "/0000.flac");
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.write("slice");
    // Closing flushes the five bytes to disk, so the size check at the end sees them.
    kept.close();
    QVERIFY(s->createSliceFilePaths());
    QCOMPARE(s->sliceFilePaths().first(), kept.fileName());
    // The size is still 5, the length of "slice": making the paths reuses an existing folder and
    // neither clears it nor truncates a slice stored earlier.
    QCOMPARE(QFileInfo(kept.fileName()).size(), qint64(5));
}

void TestSliceInfo::invalidIndexes_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<qint64>("indexId");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no names") << QString("names") << QJsonValue() << qint64(5)
                              << QString("slice index has no slice names");
    QTest::newRow("empty names") << QString("names") << QJsonValue(QJsonArray{}) << qint64(5)
                                 << QString("slice index has no slice names");
    // The text list reader refuses a list with one wrong element, so the index ends up with no
    // names at all and gives the same reason as an empty list.
    QTest::newRow("names with a number") << QString("names") << QJsonValue(QJsonArray{"a", 2}) << qint64(5)
                                         << QString("slice index has no slice names");
    QJsonArray tooMany;
    // The <= makes kMaxSlices + 1 names, the smallest count that must be refused.
    for (qsizetype i = 0; i <= SliceInfoModel::kMaxSlices; ++i)
        tooMany.append(QString::number(i));
    QTest::newRow("more names than any track has")
        << QString("names") << QJsonValue(tooMany) << qint64(5)
        << QString("slice index names %1 slices, more than %2").arg(tooMany.size()).arg(SliceInfoModel::kMaxSlices);
    QTest::newRow("sample rate 0") << QString("sampleRate") << QJsonValue(0) << qint64(5)
                                   << QString("slice index has sample rate 0");
    QTest::newRow("no sample rate") << QString("sampleRate") << QJsonValue() << qint64(5)
                                    << QString("slice index has sample rate 0");
    // The length of a slice is segmentSize times frameSize, so a zero in either makes it zero. The
    // reason gives both values to show which one is at fault.
    QTest::newRow("no slice length") << QString("segmentSize") << QJsonValue(0) << qint64(5)
                                     << QString("slice index has no slice length (segmentSize 0, frameSize 4096)");
    QTest::newRow("music id 0") << QString("musicId") << QJsonValue(0) << qint64(5)
                                << QString("slice index has no music id");
    QTest::newRow("no music id") << QString("musicId") << QJsonValue() << qint64(5)
                                 << QString("slice index has no music id");
    // The key "extra" leaves the other fields untouched. The index fails because the id passed in
    // is 0 and the reply has none of its own to use instead.
    QTest::newRow("no index id") << QString("extra") << QJsonValue(1) << qint64(0)
                                 << QString("slice index has no index id");
}

void TestSliceInfo::invalidIndexes()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QFETCH(qint64, indexId);
    QFETCH(QString, reason);
    QJsonObject c = content();
    if (value.isUndefined())
        c.remove(key);
    else
        c.insert(key, value);
    const auto s = SliceInfoModel::modelWithDict(c, indexId);
    QVERIFY(!s->isValid());
    QCOMPARE(s->invalidReason(), reason);
    // Taken before the refused call, so that the comparison afterwards shows that no new entry
    // appeared in the cache folder.
    const QStringList before = QDir(TQAppConfig::streamCachePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Must be set before the call that logs. Qt Test also fails the row if the warning doesn't
    // come, so this checks the log as well as silencing it. The reason is escaped because some
    // contain parentheses, which a regular expression would read as a group.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^SliceInfoModel: " + QRegularExpression::escape(reason)));
    QVERIFY(!s->createSliceFilePaths());
    QVERIFY(s->sliceFilePaths().isEmpty());
    QVERIFY(s->sliceDownloadList().isEmpty());
    // An index with music id 0 would get a folder named 0, so its absence shows that validity is
    // checked before anything is created.
    QVERIFY(!QFileInfo::exists(TQAppConfig::streamCachePath() + "/0"));
    QCOMPARE(QDir(TQAppConfig::streamCachePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // Timing never divides by zero.
    QVERIFY(std::isfinite(s->duration()));
    QVERIFY(std::isfinite(s->sliceDuration()));
}

void TestSliceInfo::timing_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<int>("segmentSize");
    QTest::addColumn<int>("frameSize");
    QTest::addColumn<double>("duration");
    QTest::addColumn<float>("slice");
    // One slice is 10 x 4096 = 40960 samples, and at 44100 per second that lasts about 0.9288 s.
    // The whole track is 441000 / 44100 = 10 s.
    QTest::newRow("10 s at 44.1 kHz, 10 x 4096 frames")
        << 441000 << 44100 << 10 << 4096 << 10.0 << float(40960.0f / 44100.0f);
    QTest::newRow("96 kHz") << 9600000 << 96000 << 20 << 4096 << 100.0 << float(81920.0f / 96000.0f);
    // 65536 x 65536 is 2^32, too large for a 32-bit int, so the product has to be formed in a
    // wider type. As a power of two it is exact in a float.
    QTest::newRow("large slice product does not overflow") << 1 << 1 << 65536 << 65536 << 1.0 << 4294967296.0f;
    // A sample rate of 0 gives 0 for both times instead of a division by zero.
    QTest::newRow("sample rate 0") << 441000 << 0 << 10 << 4096 << 0.0 << 0.0f;
}

void TestSliceInfo::timing()
{
    QFETCH(int, samples);
    QFETCH(int, sampleRate);
    QFETCH(int, segmentSize);
    QFETCH(int, frameSize);
    QFETCH(double, duration);
    QFETCH(float, slice);
    // The fields are set directly, without a conversion, so the row tests the arithmetic alone.
    SliceInfoModel s;
    s.samples = samples;
    s.sampleRate = sampleRate;
    s.segmentSize = segmentSize;
    s.frameSize = frameSize;
    QCOMPARE(s.duration(), duration);
    QCOMPARE(s.sliceDuration(), slice);
    // Slices count from 0, so slice 3 starts after three whole slices, at about 2.79 s in the
    // first row.
    QCOMPARE(s.sliceStartTime(3), 3.0f * slice);
    // The table computes its expected value with the same formula as the model. This fixed number,
    // for the one row at 44.1 kHz, checks the result independently of that formula.
    if (sampleRate == 44100)
        QVERIFY(qAbs(s.sliceDuration() - 0.9288f) < 0.0001f);
}

CW_TEST_MAIN(TestSliceInfo)
#include "tst_slice_info.moc"
