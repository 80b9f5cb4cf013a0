/*
 * Checks how scanned music files are stored, read back, grouped, searched and deleted through
 * TQLocalHiresDB. Tests build records with file(), save them, then compare what the readers
 * return, often reduced to a list of titles so that order is checked along with content. They
 * share one database, so init() empties the local music table before a test function or data row
 * runs. Two tests go beyond a single thread or process: one saves from two threads while the main
 * thread works on the same database, the other starts a child process that enters through
 * childMain and then inspects the file it left behind.
 */
#include "helper_dbtest.h"

#include "db/TQDBHelper.h"
#include "db/TQLocalHiresDB.h"
#include "db/TQSearchHistoryDB.h"
#include "foundation/TQAppConfig.h"

#include <QDir>
#include <QProcess>
#include <QTest>

#include <thread>

namespace {

// A scanned file: "album/track/artist/initial/folder".
TQLocalMusicModelPtr file(const QString &url, const QString &album, const QString &track, const QString &artist,
                          const QString &initials = QStringLiteral("A"),
                          const QString &parent = QStringLiteral("file:///m"))
{
    auto m = std::make_shared<TQLocalMusicModel>();
    m->url = url;
    m->album = album;
    m->track = track;
    m->artist = artist;
    m->initials = initials;
    m->parentUrl = parent;
    m->title = url.section('/', -1);
    m->image = url.toUtf8();
    m->bitrate = QStringLiteral("24");
    m->samplerate = QStringLiteral("96.0");
    return m;
}

QStringList titles(const QList<TQLocalMusicModelPtr> &list)
{
    // List order is kept, so comparing the result with an expected list also checks sorting.
    QStringList out;
    for (const auto &m : list)
        out << m->title;
    return out;
}

} // namespace

// Child: a short scan, then a normal exit at once, before its writes' batch would be committed.
int dbtest::childMain(const QStringList &args)
{
    // value(0) gives an empty string when there is no argument, so a call without a known command
    // ends with 2 instead of failing on the index.
    if (args.value(0) != QLatin1String("scan-and-exit"))
        return 2;
    // initTestCase makes this directory for the tests; the child makes it for itself before its
    // first save.
    QDir().mkpath(TQAppConfig::dataPath());
    // A missing or non-numeric count converts to 0, so the loop saves nothing and the result is
    // still 0. With "37" the urls run from exit0.flac to exit36.flac, and tracks from 1 to 37. A
    // save that returns false ends the child with 4, which the parent sees as its exit code.
    for (int i = 0; i < args.value(1).toInt(); ++i)
        if (!TQLocalHiresDB::SaveLocalHiresModel(
                file(QStringLiteral("file:///m/exit%1.flac").arg(i), "Al", QString::number(i + 1), "Ar")))
            return 4;
    return 0;
}

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once per row and fetches its columns by name and type.
class TestLocalHiresDB : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(QDir().mkpath(TQAppConfig::dataPath())); }
    // Qt Test calls this before a test function and again before each of its data rows, so row
    // counts and positions start from an empty table. Other tables are not cleared here, so a test
    // that fills one has to empty it itself.
    void init() { QVERIFY(TQLocalHiresDB::DeleteAllLocalHires()); }

    void saveStoresEachFileOnce()
    {
        auto first = file("file:///m/a.flac", "Al", "3", "Ar");
        QVERIFY(TQLocalHiresDB::SaveLocalHiresModel(first));
        // Same url, different tags: the url alone decides that this is the file already stored.
        auto again = file("file:///m/a.flac", "Other", "9", "Other");
        TQLocalHiresDB::SaveLocalHiresModel(again);
        // One row with "Al" and "3" shows that the first save won and the second neither added a
        // row nor updated the tags.
        const auto all = TQLocalHiresDB::GetAllLocalHires();
        QCOMPARE(all.size(), 1);
        const TQLocalMusicModel &m = *all.at(0);
        QCOMPARE(m.album, QStringLiteral("Al"));
        QCOMPARE(m.track, QStringLiteral("3"));
        QCOMPARE(m.image, QByteArray("file:///m/a.flac"));
        QCOMPARE(m.parentUrl, QStringLiteral("file:///m"));
        QCOMPARE(m.initials, QStringLiteral("A"));
        QCOMPARE(m.bitrate, QStringLiteral("24"));
        QCOMPARE(m.samplerate, QStringLiteral("96.0"));
        QCOMPARE(m.musicId, 0);
        QVERIFY(m.icon.isNull());
        // The repeated save wrote nothing and left its record alone.
        QCOMPARE(again->album, QStringLiteral("Other"));
    }

    void saveFillsMissingTagsInTheRecordToo()
    {
        // Null strings stand for tags the file lacks, while the cover is empty but not null, which
        // means a file known to have no cover.
        auto bare = file("file:///m/bare.flac", QString(), QString(), QString());
        bare->image = QByteArray("");
        QVERIFY(TQLocalHiresDB::SaveLocalHiresModel(bare));
        // The save writes its fallbacks into the object passed in, so the caller's record and the
        // stored row agree without another read.
        QCOMPARE(bare->artist, QStringLiteral("未知"));
        QCOMPARE(bare->album, QStringLiteral("未知"));
        QCOMPARE(bare->track, QStringLiteral("1"));
        const auto all = TQLocalHiresDB::GetAllLocalHires();
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.at(0)->artist, QStringLiteral("未知"));
        QCOMPARE(all.at(0)->track, QStringLiteral("1"));
        // QByteArray's comparison treats null and empty as equal, so the two states need separate
        // checks.
        QVERIFY(!all.at(0)->image.isNull());
        QVERIFY(all.at(0)->image.isEmpty());
    }

    // Files of one album carry the same cover: each record still reads back its own bytes, and
    // changing one record's cover leaves the others alone. A row stored without a cover of its
    // own (null, as the sync stores an album's later tracks) reads its album's first cover; a
    // file without a cover (empty bytes) reads none.
    void sharedCoversReadBackPerRecord()
    {
        const QByteArray cover("\x89PNG\r\n\x1a\n\x00cover", 14);
        const QList<QByteArray> images{cover, cover, QByteArray("other"), QByteArray(), QByteArray(""), cover};
        // Differs from the saved list only at index 3: the null image there reads as the cover of
        // album "Al". Index 4 was saved empty and stays empty, even though its album has a cover.
        const QList<QByteArray> read{cover, cover, QByteArray("other"), cover, QByteArray(""), cover};
        for (int i = 0; i < images.size(); ++i) {
            auto f = file(QStringLiteral("file:///m/c%1").arg(i), "Al", QString::number(i + 1), "Ar");
            f->image = images.at(i);
            QVERIFY(TQLocalHiresDB::SaveLocalHiresModel(f));
        }
        // Of another album by the same artist: no cover of its own and none of its album.
        auto alone = file(QStringLiteral("file:///m/alone"), "Other", "1", "Ar");
        alone->image = QByteArray();
        QVERIFY(TQLocalHiresDB::SaveLocalHiresModel(alone));
        const auto all = TQLocalHiresDB::GetAllLocalHires();
        QCOMPARE(all.size(), images.size() + 1);
        for (int i = 0; i < images.size(); ++i) {
            // Null and empty arrays compare equal, so the next line checks nullness on its own.
            QCOMPARE(all.at(i)->image, read.at(i));
            QCOMPARE(all.at(i)->image.isNull(), read.at(i).isNull());
        }
        // With nothing to borrow from its album, the full read leaves the image null.
        QVERIFY(all.last()->image.isNull());
        QCOMPARE(TQLocalHiresDB::coverOfUrl(alone->url), QByteArray(""));
        // Writing through the index operator detaches the implicitly shared bytes, so the edit
        // must show neither in the second record, which has the same cover, nor in the stored row
        // read again below.
        all.at(0)->image[0] = 'X';
        QCOMPARE(all.at(1)->image, cover);
        QCOMPARE(TQLocalHiresDB::GetAllLocalHires().at(0)->image, cover);
    }

    // What the library's views read: every row and field but the cover bytes, which are read one
    // by one by url.
    void readWithoutCoversAndCoverOfUrl()
    {
        // The last row holds no cover of its own: its album's is read for it.
        const QList<QByteArray> images{QByteArray("cover"), QByteArray(""), QByteArray()};
        // Index 2 is the borrowed cover; index 1 stays empty because an empty image counts as the
        // file's own answer.
        const QList<QByteArray> read{QByteArray("cover"), QByteArray(""), QByteArray("cover")};
        for (int i = 0; i < images.size(); ++i) {
            auto f = file(QStringLiteral("file:///m/w%1").arg(i), "Al", QString::number(i + 1), "Ar");
            f->image = images.at(i);
            QVERIFY(TQLocalHiresDB::SaveLocalHiresModel(f));
        }
        const auto full = TQLocalHiresDB::GetAllLocalHires();
        const auto bare = TQLocalHiresDB::GetAllLocalHiresWithoutCovers();
        QCOMPARE(bare.size(), full.size());
        for (int i = 0; i < full.size(); ++i) {
            const TQLocalMusicModel &a = *full.at(i), &b = *bare.at(i);
            // Joining the fields into one list compares nine of them in a single check. Rows are
            // matched by position, so both reads must also return the same order.
            QCOMPARE(QStringList({b.url, b.artist, b.album, b.title, b.parentUrl, b.initials, b.bitrate, b.samplerate,
                                  b.track}),
                     QStringList({a.url, a.artist, a.album, a.title, a.parentUrl, a.initials, a.bitrate, a.samplerate,
                                  a.track}));
            QVERIFY(b.image.isNull());
            const QByteArray cover = TQLocalHiresDB::coverOfUrl(a.url);
            QCOMPARE(cover, read.at(i));
            QVERIFY(!cover.isNull()); // a row without a cover: empty, not null
        }
        // A url with no row gives null, while a row without a cover gives empty, so a caller can
        // tell the two apart.
        QVERIFY(TQLocalHiresDB::coverOfUrl(QStringLiteral("file:///m/none")).isNull());
    }

    // Reading the library again with the records of the read before: a row still as it was gives
    // the same record, one that changed (or a record changed since it was read) a new one.
    void readAgainKeepsUnchangedRecords_data()
    {
        // An action, followed by the name of the file it applies to where it needs one.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("titles"); // of the second read, in table order
        QTest::addColumn<QStringList>("kept");   // the titles whose record is the earlier one
        const QStringList all{"a", "b", "c", "d"};
        QTest::newRow("nothing") << "none" << all << all;
        // The test appends "2" to the title, so "c" becomes "c2". It keeps its place in the list
        // but is not among the reused records.
        QTest::newRow("a title edited") << "retitle c" << QStringList{"a", "b", "c2", "d"}
                                        << QStringList{"a", "b", "d"};
        QTest::newRow("a row gone in the middle")
            << "delete b" << QStringList{"a", "c", "d"} << QStringList{"a", "c", "d"};
        QTest::newRow("the first row gone") << "delete a" << QStringList{"b", "c", "d"} << QStringList{"b", "c", "d"};
        QTest::newRow("a row added") << "add e" << QStringList{"a", "b", "c", "d", "e"} << all;
        QTest::newRow("a record changed after its read") << "touch d" << all << QStringList{"a", "b", "c"};
        // Earlier records that carry covers do not match a read without covers, so none of them
        // may be handed back.
        QTest::newRow("the earlier read had covers") << "covers" << all << QStringList{};
    }

    void readAgainKeepsUnchangedRecords()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, kept);
        // Name and title are separate so that a row can be stored again under the same url with a
        // new title and nothing else changed. The fixed track "1" is what the final loop expects
        // of every row.
        const auto stored = [](const QString &name, const QString &title) {
            auto f = file("file:///m/" + name, "Al", "1", "Ar");
            f->title = title;
            return f;
        };
        // StoreLocalHiresModel replaces the row of a known url, which the retitle case relies on;
        // SaveLocalHiresModel would leave that row as it was.
        for (const QString &name : QStringList{"a", "b", "c", "d"})
            QVERIFY(TQLocalHiresDB::StoreLocalHiresModel(stored(name, name)));
        const QList<TQLocalMusicModelPtr> earlier = change == QLatin1String("covers")
                                                        ? TQLocalHiresDB::GetAllLocalHires()
                                                        : TQLocalHiresDB::GetAllLocalHiresWithoutCovers();
        // "retitle c" splits into "retitle" and "c". A single word such as "none" leaves the
        // second part empty and matches no branch below.
        const QString what = change.section(' ', 0, 0), which = change.section(' ', 1);
        if (what == QLatin1String("retitle")) {
            QVERIFY(TQLocalHiresDB::StoreLocalHiresModel(stored(which, which + "2")));
        } else if (what == QLatin1String("delete")) {
            // The call takes the urls to keep, not those to remove, and returns how many rows it
            // deleted. For "delete b" the set holds a, c and d, so the result is 1.
            QSet<QString> keep;
            for (const auto &m : earlier)
                if (m->title != which)
                    keep.insert(m->url);
            QCOMPARE(TQLocalHiresDB::DeleteLocalHiresExcept(keep), 1);
        } else if (what == QLatin1String("add")) {
            QVERIFY(TQLocalHiresDB::StoreLocalHiresModel(stored(which, which)));
        } else if (what == QLatin1String("touch")) {
            // Only the record in memory changes; its row still holds track "1". Reusing the record
            // would return "7", so the next read has to build a new one.
            for (const auto &m : earlier)
                if (m->title == which)
                    m->track = QStringLiteral("7");
        }
        const auto again = TQLocalHiresDB::GetAllLocalHiresWithoutCovers(earlier);
        // The fetched list named titles hides the helper function, hence the global qualifier.
        QCOMPARE(::titles(again), titles);
        QStringList same;
        for (const auto &m : again) {
            // Shared pointers compare by address, so this finds the very same object, not one with
            // equal fields.
            if (earlier.contains(m))
                same << m->title;
            // Whatever record it is, it holds what the row holds.
            QCOMPARE(m->track, QStringLiteral("1"));
            QVERIFY(m->image.isNull());
        }
        QCOMPARE(same, kept);
    }

    void albumGrouping_data()
    {
        // Each file as "name|album|track|artist", saved in this order.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("albums");        // "album/artist: names in order"
        QTest::addColumn<QStringList>("firstPerAlbum"); // GetAllLocalHireAlbums

        // Saved as 10, 2, 1 but listed as 1, 2, 10; sorted as text, 10 would come before 2. The
        // album's artist is Y, taken from t1, its first track after sorting.
        QTest::newRow("tracks by number, not as text")
            << QStringList{"t10|X|10|Z", "t2|X|2|Z", "t1|X|1|Y"} << QStringList{"X/Y: t1,t2,t10"} << QStringList{"t10"};
        // The leading numbers are 2, 2, 2 and 3, with "3/9" counting as 3. Among the twos the text
        // decides: "02", "2a", "2b". "B" has no number and goes last, although it was saved first.
        QTest::newRow("number before its text, unnumbered last")
            << QStringList{"b|X|B|Z", "3of9|X|3/9|Z", "2b|X|2b|Z", "2a|X|2a|Z", "02|X|02|Z"}
            << QStringList{"X/Z: 02,2a,2b,3of9,b"} << QStringList{"b"};
        QTest::newRow("same album name of two artists is one album")
            << QStringList{"p2|Best|2|P", "q1|Best|1|Q"} << QStringList{"Best/Q: q1,p2"} << QStringList{"p2"};
        // "b" and "B" are different albums, and "b" stays ahead of "a" because it was saved first.
        QTest::newRow("albums in order of first appearance, exact names")
            << QStringList{"b1|b|1|Z", "a1|a|1|Z", "B1|B|1|Z", "b2|b|2|Z"}
            << QStringList{"b/Z: b1,b2", "a/Z: a1", "B/Z: B1"} << QStringList{"b1", "a1", "B1"};
        QTest::newRow("empty library") << QStringList{} << QStringList{} << QStringList{};
    }

    void albumGrouping()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, albums);
        QFETCH(QStringList, firstPerAlbum);
        for (const QString &f : files) {
            // The name ends the url and so becomes the title that is compared later. It must not
            // contain a slash, since only the part after the last one is kept; a track such as
            // "3/9" may.
            const QStringList p = f.split('|');
            QVERIFY(TQLocalHiresDB::SaveLocalHiresModel(file("file:///m/" + p[0], p[1], p[2], p[3])));
        }
        QStringList got;
        for (const auto &a : TQLocalHiresDB::GetAllLocalHireLocalAlbums()) {
            got << QStringLiteral("%1/%2: %3").arg(a->album, a->artist, titles(a->localMusics).join(','));
            // The album's cover is that of its first track in sorted order, which need not be the
            // first one saved.
            QCOMPARE(a->image, a->localMusics.first()->image);
        }
        QCOMPARE(got, albums);
        // This reader gives one file per album, the earliest saved rather than the lowest track:
        // t10 in the first row of the table, not t1.
        QCOMPARE(titles(TQLocalHiresDB::GetAllLocalHireAlbums()), firstPerAlbum);
    }

    void artistGroupsAndFolders()
    {
        const QList<TQLocalMusicModelPtr> files{
            file("file:///m/1", "x", "1", "Bo", "B", "file:///f1"),
            file("file:///m/2", "x", "2", "Zed", "Z", "file:///f2"),
            file("file:///m/3", "x", "3", "Ann", "A", "file:///f1"),
            file("file:///m/4", "x", "4", "Abe", "A", "file:///f3"),
            file("file:///m/5", "x", "5", "Ann", "A", "file:///f2"),
            file("file:///m/6", "x", "6", "Bo", "B", "file:///f1"),
        };
        for (const auto &f : files)
            QVERIFY(TQLocalHiresDB::SaveLocalHiresModel(f));
        QStringList groups;
        for (const auto &group : TQLocalHiresDB::GetAllLocalHireArtistGroups()) {
            QStringList artists;
            for (const auto &m : group)
                artists << m->artist;
            groups << group.first()->initials + ':' + artists.join(',');
        }
        // Groups are ordered by initial, not by when they were saved: Bo came first but B follows
        // A. Inside a group an artist appears once, in order of first appearance, so Ann (file 3)
        // precedes Abe (file 4).
        QCOMPARE(groups, (QStringList{"A:Ann,Abe", "B:Bo", "Z:Zed"}));
        // Six files lie in three folders, and each folder is listed once.
        QCOMPARE(TQLocalHiresDB::GetAllLocalHireParents(), (QStringList{"file:///f1", "file:///f2", "file:///f3"}));
    }

    void conditionQuery_data()
    {
        QTest::addColumn<QVariantMap>("condition");
        QTest::addColumn<QStringList>("expected");
        // The quotes in the name must reach the query as plain data. The rows are saved as 10, 2,
        // 1, so the expected order comes from sorting by track.
        QTest::newRow("album, in track order")
            << QVariantMap{{"album", "Q'uote \"d\""}} << QStringList{"q1", "q2", "q10"};
        QTest::newRow("artist") << QVariantMap{{"artist", "50%_off 🎧"}} << QStringList{"p1"};
        // As a pattern, "50%" would match the stored "50%_off 🎧"; compared as a plain value it
        // matches nothing.
        QTest::newRow("wildcards match only themselves") << QVariantMap{{"artist", "50%"}} << QStringList{};
        QTest::newRow("letter case counts") << QVariantMap{{"album", "q'uote \"d\""}} << QStringList{};
        QTest::newRow("album without rows") << QVariantMap{{"album", "none"}} << QStringList{};
        QTest::newRow("unknown column") << QVariantMap{{"nope", "x"}} << QStringList{};
        // Were the key pasted into the statement, "1=1" would hold for every row and return all
        // four files. An empty result shows that it was not run as SQL.
        QTest::newRow("statement as column") << QVariantMap{{"1=1 or album", "x"}} << QStringList{};
        QTest::newRow("two entries") << QVariantMap{{"album", "x"}, {"artist", "y"}} << QStringList{};
    }

    void conditionQuery()
    {
        QFETCH(QVariantMap, condition);
        QFETCH(QStringList, expected);
        for (const auto &f :
             {file("file:///m/q10", "Q'uote \"d\"", "10", "A"), file("file:///m/q2", "Q'uote \"d\"", "2", "A"),
              file("file:///m/q1", "Q'uote \"d\"", "1", "A"), file("file:///m/p1", "P", "1", "50%_off 🎧")})
            QVERIFY(TQLocalHiresDB::SaveLocalHiresModel(f));
        dbtest::DbLogCounter log; // an unknown column is logged
        QCOMPARE(titles(TQLocalHiresDB::GetAllLocalHiresCondition(condition)), expected);
    }

    void deleteAllEmptiesEveryReader()
    {
        QVERIFY(TQLocalHiresDB::SaveLocalHiresModel(file("file:///m/1", "x", "1", "a")));
        // The row saved above makes the empty results below mean something: the readers had data
        // to return before the delete.
        QVERIFY(TQLocalHiresDB::DeleteAllLocalHires());
        QVERIFY(TQLocalHiresDB::GetAllLocalHires().isEmpty());
        QVERIFY(TQLocalHiresDB::GetAllLocalHireLocalAlbums().isEmpty());
        QVERIFY(TQLocalHiresDB::GetAllLocalHireAlbums().isEmpty());
        QVERIFY(TQLocalHiresDB::GetAllLocalHireParents().isEmpty());
        QVERIFY(TQLocalHiresDB::GetAllLocalHireArtistGroups().isEmpty());
        QVERIFY(TQLocalHiresDB::GetAllLocalHiresCondition({{"album", "x"}}).isEmpty());
    }

    // The scan saves from its own thread while the main thread reads and writes other tables;
    // two scans of the same folder store every file once.
    void scanThreadsAndMainThreadAtOnce()
    {
        // Both threads walk the same 400 urls, so they compete for the same rows. i % 7 spreads
        // the files over seven albums, giving the grouping reader real work during the scan.
        constexpr int kFiles = 400;
        auto scan = [] {
            for (int i = 0; i < kFiles; ++i)
                TQLocalHiresDB::SaveLocalHiresModel(file(QStringLiteral("file:///m/%1.flac").arg(i),
                                                         QStringLiteral("al%1").arg(i % 7), QString::number(i),
                                                         QStringLiteral("ar")));
        };
        std::thread first(scan);
        std::thread second(scan);
        int reads = 0;
        for (int i = 0; i < 100; ++i) {
            QVERIFY(TQSearchHistoryDB::SaveSearchHistory(QStringLiteral("q%1").arg(i)));
            // The number of albums grows while the scans run, so no exact size can be expected
            // here. A size is never negative, so the sum counts completed reads and ends at 100.
            reads += int(TQLocalHiresDB::GetAllLocalHireLocalAlbums().size()) >= 0;
        }
        // Both scans must have finished before the totals are read, or rows could still be on
        // their way in.
        first.join();
        second.join();
        QCOMPARE(reads, 100);
        const auto all = TQLocalHiresDB::GetAllLocalHires();
        QCOMPARE(all.size(), kFiles);
        QSet<QString> urls;
        for (const auto &m : all)
            urls.insert(m->url);
        // 400 rows with 400 distinct urls means no file was lost and none was stored twice.
        QCOMPARE(urls.size(), kFiles);
        QCOMPARE(TQSearchHistoryDB::GetAllSearchHistory().size(), 100);
        // init() clears only the local music table, so the search history is emptied here for
        // whatever runs next.
        QVERIFY(TQSearchHistoryDB::DeleteAllSearchHistory());
    }

    // The scan's last writes wait in an open batch; a process that ends normally right after the
    // scan still stores every file.
    void scanJustBeforeExitIsKept()
    {
        // The child gets its own home, so its rows do not mix with those of this process.
        const QString home = dbtest::makeHome(QStringLiteral("scan-exit"));
        QProcess child;
        dbtest::startChild(child, {QStringLiteral("scan-and-exit"), QStringLiteral("37")}, home);
        QVERIFY(child.waitForFinished(60000));
        // A crash or an early error would make the row count meaningless, so both are ruled out
        // first. Code 0 also says that each save in the child returned true.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);

        // The child has ended by now, so this fresh helper sees only what reached the database
        // file.
        TQDBHelper reopened(dbtest::dbPathIn(home));
        // A query that gives no row leaves -1, which a failed comparison shows as different from
        // an empty table with 0.
        qint64 rows = -1;
        reopened.queue()->inDatabase([&](TQDatabase &db) {
            TQResultSet count = db.executeQuery("select count(*) as n from LocalHiresDB");
            if (count.next())
                rows = count.longLongIntForColumn("n");
        });
        QCOMPARE(rows, 37);
    }

    void trackOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("less");
        // As text "10" sorts before "2"; the leading numbers are what decide.
        QTest::newRow("2 < 10") << "2"
                                << "10" << true;
        QTest::newRow("10 > 9") << "10"
                                << "9" << false;
        QTest::newRow("leading zeros") << "01"
                                       << "2" << true;
        // Both start with 2, so the rest of the text breaks the tie.
        QTest::newRow("same number, then text") << "2a"
                                                << "2b" << true;
        // Only the part before the slash counts: 3 against 11. As text, "11/12" would come first.
        QTest::newRow("number of a total") << "3/12"
                                           << "11/12" << true;
        QTest::newRow("numbered before unnumbered") << "99"
                                                    << "A" << true;
        QTest::newRow("unnumbered by text") << "A"
                                            << "B" << true;
        // Equal values must not be less than each other; sorting algorithms such as std::sort
        // require this strict order.
        QTest::newRow("equal") << "4"
                               << "4" << false;
        // The first value has more digits than a 64-bit integer can hold, yet it must still rank
        // above 1 instead of wrapping round or counting as unnumbered.
        QTest::newRow("huge numbers do not overflow") << "99999999999999999999999"
                                                      << "1" << false;
    }

    void trackOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, less);
        QCOMPARE(TQLocalHiresDB::trackLessThan(a, b), less);
    }
};

// The test class is declared in a source file, so the moc output has to be included below, after
// the full class definition, for its meta-object code to be compiled.
CW_DB_TEST_MAIN(TestLocalHiresDB)
#include "tst_localhiresdb.moc"
