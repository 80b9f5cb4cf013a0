// The slice and image caches under a size cap: least recently played tracks go first, tracks in
// use never, partial files of an earlier run at start-up.
#include "TestHome.h"

#include "foundation/TQAppConfig.h"
#include "foundation/TQCacheCleaner.h"
#include "platform/ImageLoader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {
// A file of `bytes` bytes last written `minutesAgo` minutes ago.
void writeFile(const QString &path, qint64 bytes, int minutesAgo)
{
    // The check on the next lines returns from this helper only, so a failed open is reported
    // while the calling test runs on without the file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(bytes, 'x'));
    QVERIFY(f.flush()); // a later flush would set the time anew
    // The time is set through the still open handle, after the flush, and seconds are negative to
    // go back: 30 minutes ago is -1800.
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo), QFileDevice::FileModificationTime));
}

// `name` is relative to the slice cache and may go deeper than a folder: the tests also pass
// "1/10/0000.flac" or just "1".
QString trackFolder(const QString &name)
{
    return TQAppConfig::streamCachePath() + QLatin1Char('/') + name;
}

// Lists the second folder level as "musicId/indexId". Loose files and a musicId folder with
// nothing in it do not show up here, so tests that care about those check them separately. Sorting
// makes the result independent of the order in which folders are listed.
QStringList tracksLeft()
{
    QStringList out;
    const QDir root(TQAppConfig::streamCachePath());
    for (const QString &m : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString &i : QDir(root.filePath(m)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            out << m + QLatin1Char('/') + i;
    out.sort();
    return out;
}
} // namespace

// The tests run against one shared cleaner and the same two cache folders, so what a test sets or
// writes would reach the next one. init() runs before each test function and each data row and
// puts both back to a known state.
class TestCacheCleaner : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QDir(TQAppConfig::streamCachePath()).removeRecursively();
        QDir(ImageLoader::diskCachePath()).removeRecursively();
        TQCacheCleaner::shared()->setKeptFolders({});
        TQCacheCleaner::shared()->setCaps(TQCacheCleaner::kDefaultSliceCapBytes, TQCacheCleaner::kDefaultImageCapBytes);
    }

    void slicesTrimmedToCap_data()
    {
        // Each track: "<musicId>/<indexId>:<bytes>:<minutes since played>[:kept]".
        QTest::addColumn<QStringList>("tracks");
        QTest::addColumn<qint64>("cap");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("under the cap nothing goes")
            << QStringList{"1/10:100:30", "2/20:100:20"} << qint64(1000) << QStringList{"1/10", "2/20"};
        // The tracks hold 1200 bytes. Dropping 2/20, played 30 minutes ago, leaves 800, which fits
        // 900, so 3/30 must survive.
        QTest::newRow("least recently played first")
            << QStringList{"1/10:400:10", "2/20:400:30", "3/30:400:20"} << qint64(900) << QStringList{"1/10", "3/30"};
        // The same tracks under 500 bytes need two removals: 1200, then 800 without 2/20, then 400
        // without 3/30.
        QTest::newRow("until under the cap")
            << QStringList{"1/10:400:10", "2/20:400:30", "3/30:400:20"} << qint64(500) << QStringList{"1/10"};
        // Of 1600 bytes the two kept tracks hold 800. Both others have to go, since removing only
        // 3/30 would leave 1200, still over 900.
        QTest::newRow("playing and prefetched stay though oldest")
            << QStringList{"1/10:400:50:kept", "2/20:400:40:kept", "3/30:400:20", "4/40:400:10"} << qint64(900)
            << QStringList{"1/10", "2/20"};
        // Both tracks share the musicId folder 1, so only the indexId folder of 1/11 may go. The
        // 1000 bytes left exceed the cap of 500 and are still accepted.
        QTest::newRow("kept tracks may pass the cap alone")
            << QStringList{"1/10:1000:50:kept", "1/11:1000:10"} << qint64(500) << QStringList{"1/10"};
    }
    void slicesTrimmedToCap()
    {
        QFETCH(QStringList, tracks);
        QFETCH(qint64, cap);
        QFETCH(QStringList, left);
        QStringList kept;
        for (const QString &t : tracks) {
            const QStringList f = t.split(':');
            const QString folder = trackFolder(f[0]);
            // The slices were fetched earlier than the track was last played.
            writeFile(folder + "/0000.flac", f[1].toLongLong() / 2, f[2].toInt() + 60);
            // The second slice takes what integer halving left over, so both add up to the stated
            // size: 401 would give 200 and 201.
            writeFile(folder + "/0001.flac", f[1].toLongLong() - f[1].toLongLong() / 2, f[2].toInt() + 60);
            // The marker is empty, so it adds no bytes to the sum compared with the cap. Its file
            // time stands for the last play.
            writeFile(folder + "/" + TQCacheCleaner::kPlayedMarker, 0, f[2].toInt());
            // Only rows with ":kept" split into four fields. The cleaner is given full folder
            // paths, not the short names.
            if (f.size() > 3)
                kept << folder;
        }
        TQCacheCleaner::shared()->setKeptFolders(kept);
        TQCacheCleaner::shared()->setCaps(cap, TQCacheCleaner::kDefaultImageCapBytes);
        TQCacheCleaner::shared()->trim();
        QCOMPARE(tracksLeft(), left);
    }

    // By file time 1/10 is the older track and would go first. After markPlayed() it is the
    // newest, so bringing 800 bytes under 500 must cost 2/20 instead.
    void markPlayedMovesTrackLast()
    {
        writeFile(trackFolder("1/10/0000.flac"), 400, 30);
        writeFile(trackFolder("2/20/0000.flac"), 400, 10);
        TQCacheCleaner::shared()->markPlayed(trackFolder("1/10"));
        TQCacheCleaner::shared()->setCaps(500, TQCacheCleaner::kDefaultImageCapBytes);
        TQCacheCleaner::shared()->trim();
        QCOMPARE(tracksLeft(), QStringList{"1/10"});
    }

    // One folder mixes a finished slice with a partial one and the other holds just a partial one,
    // so removal has to go by file and not by folder.
    void startupRemovesPartialFilesOnly()
    {
        writeFile(trackFolder("1/10/0000.flac"), 10, 5);
        writeFile(trackFolder("1/10/0001.flac.part"), 10, 5);
        writeFile(trackFolder("2/20/0000.flac.part"), 10, 5);
        TQCacheCleaner::shared()->cleanAtStartup();
        QVERIFY(QFile::exists(trackFolder("1/10/0000.flac")));
        QVERIFY(!QFile::exists(trackFolder("1/10/0001.flac.part")));
        QVERIFY(!QFile::exists(trackFolder("2/20/0000.flac.part")));
    }

    void clearingKeepsTracksInUse()
    {
        writeFile(trackFolder("1/10/0000.flac"), 10, 5);
        writeFile(trackFolder("2/20/0000.flac"), 10, 5);
        writeFile(TQAppConfig::streamCachePath() + "/stray", 10, 5);
        TQCacheCleaner::shared()->setKeptFolders({trackFolder("2/20")});
        QStringList failed;
        // Leaving a kept track in place does not count as a failure: the call still returns true
        // and lists nothing.
        QVERIFY(TQCacheCleaner::shared()->clearSlices(&failed));
        QVERIFY(failed.isEmpty());
        QCOMPARE(tracksLeft(), QStringList{"2/20"});
        QVERIFY(!QFile::exists(TQAppConfig::streamCachePath() + "/stray"));
        // tracksLeft() cannot see an empty musicId folder, so its removal is checked here.
        QVERIFY(!QFileInfo::exists(trackFolder("1")));
    }

    void imagesTrimmedOldestFirst()
    {
        const QString dir = ImageLoader::diskCachePath();
        writeFile(dir + "/old", 400, 30);
        writeFile(dir + "/middle", 400, 20);
        writeFile(dir + "/new", 400, 10);
        // Only the image cap is lowered. The files hold 1200 bytes, and dropping "old" leaves 800,
        // which fits 900.
        TQCacheCleaner::shared()->setCaps(TQCacheCleaner::kDefaultSliceCapBytes, 900);
        TQCacheCleaner::shared()->trim();
        // The extra parentheses keep the macro from splitting its argument at the comma inside the
        // braces.
        QCOMPARE(QDir(dir).entryList(QDir::Files, QDir::Name), (QStringList{"middle", "new"}));
    }
};

CW_TEST_MAIN(TestCacheCleaner)
#include "tst_cachecleaner.moc"
