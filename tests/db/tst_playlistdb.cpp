/*
 * Tests the stored play queue and the recent list: rows are written through TQPlayListDB and
 * TQRecentListDB, read back, and compared as flat strings. The helpers build entries and turn them
 * into text, so a failed comparison shows the whole row. init() empties both lists before every
 * test and data row, so what one leaves behind cannot reach the next. The executable has a second
 * role: started with the argument replace-loop, it rewrites the queue until the kill test ends it.
 * The later tests add threads and raw SQL to check order, completeness and time stamps.
 */
#include "helper_dbtest.h"

#include "db/TQDBHelper.h"
#include "db/TQPlayListDB.h"
#include "db/TQRecentListDB.h"
#include "foundation/TQAppConfig.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <future>
#include <thread>

namespace {

// One save as the play queue, the player or a song-row menu makes it.
struct Save
{
    // An id of 0 and a null url mean "absent"; a row sets only the fields that identify its track.
    qint64 musicId = 0;
    qint64 indexId = 0;
    QString url;
    QString title;
    QString artist;
};

// What comes back for one row: "title|musicId|indexId|url", url "-" when absent.
QString describe(const TQLocalMusicModel &m)
{
    // Only a null url becomes "-"; an empty but non-null one would leave nothing after the last
    // bar, so the comparisons tell the two apart.
    return QStringLiteral("%1|%2|%3|%4")
        .arg(m.title)
        .arg(m.musicId)
        .arg(m.indexId)
        .arg(m.url.isNull() ? QStringLiteral("-") : m.url);
}

QStringList describeAll(const QList<TQLocalMusicModelPtr> &list)
{
    QStringList out;
    for (const auto &m : list)
        out << describe(*m);
    return out;
}

// Builds an entry with a fixed artist; fields not set here keep the defaults of the model.
// describe() leaves the artist out, so it plays no part in the comparisons.
TQLocalMusicModelPtr entry(qint64 musicId, qint64 indexId, const QString &url, const QString &title)
{
    auto m = std::make_shared<TQLocalMusicModel>();
    m->musicId = musicId;
    m->indexId = indexId;
    m->url = url;
    m->title = title;
    m->artist = QStringLiteral("artist");
    return m;
}

// The result depends only on g and count, so a test can rebuild a generation later and compare it
// with what the database holds.
QList<TQLocalMusicModelPtr> generation(int g, int count)
{
    QList<TQLocalMusicModelPtr> list;
    for (int i = 0; i < count; ++i) {
        // Streamed, index-only and local entries, as a real queue mixes them.
        const int kind = i % 3;
        list << entry(kind == 0 ? qint64(g) * 100000 + i : 0, kind == 1 ? qint64(g) * 100000 + i : 0,
                      kind == 2 ? QStringLiteral("file:///music/%1/%2.flac").arg(g).arg(i) : QString(),
                      QStringLiteral("gen-%1-%2").arg(g).arg(i));
    }
    return list;
}

// Used by the child and by the parent's checks alike; a queue of any other length after a kill
// would be a partial one.
constexpr int kQueueLength = 300;

// Child: replaces the queue again and again, one generation after the other, until killed.
int replaceLoopChild()
{
    QTextStream out(stdout);
    for (int g = 1;; ++g) {
        // The loop has no other way out, so a normal end of the child means that a replace failed.
        if (!TQPlayListDB::ReplaceAllPlayLists(generation(g, kQueueLength)))
            return 4;
        // The number is printed only after the replace has returned true, so each line the parent
        // reads stands for a finished generation.
        out << g << '\n';
        // Without the flush the lines would sit in the buffer and the parent would wait for them
        // in vain.
        out.flush();
    }
}

} // namespace

// Lets QList<Save> serve as a test data column. The macro has to stand at global scope, hence its
// place after the anonymous namespace.
Q_DECLARE_METATYPE(Save)

int dbtest::childMain(const QStringList &args)
{
    if (args.value(0) == QLatin1String("replace-loop"))
        return replaceLoopChild();
    // Not a known child mode.
    return 2;
}

class TestPlayListDB : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(QDir().mkpath(TQAppConfig::dataPath())); }

    // Qt Test calls this before every test function and every data row. A failure here keeps the
    // test from running on leftover rows.
    void init()
    {
        QVERIFY(TQPlayListDB::DeleteAllPlayLists());
        QVERIFY(TQRecentListDB::DeleteAllRecentPlayLists());
    }

    void queueSaves_data()
    {
        QTest::addColumn<QList<Save>>("saves");
        QTest::addColumn<QStringList>("restored");

        // The second save has another title and artist but the same music id, so it counts as the
        // same track and changes nothing in the row.
        QTest::newRow("streamed track twice: one row, first title")
            << QList<Save>{{7, 0, {}, "first", "a"}, {7, 0, {}, "second", "b"}} << QStringList{"first|7|0|-"};
        QTest::newRow("local file twice: one row")
            << QList<Save>{{0, 0, "file:///m/a.flac", "a", "x"}, {0, 0, "file:///m/a.flac", "a2", "x"}}
            << QStringList{"a|0|0|file:///m/a.flac"};
        // One url is null and the other empty. Both must read back as null, and neither may be
        // taken for a shared key.
        QTest::newRow("index-only tracks do not collide on an empty url")
            << QList<Save>{{0, 51, {}, "one", "a"}, {0, 52, "", "two", "a"}} << QStringList{"one|0|51|-", "two|0|52|-"};
        QTest::newRow("index-only track twice: one row")
            << QList<Save>{{0, 51, {}, "one", "a"}, {0, 51, {}, "again", "a"}} << QStringList{"one|0|51|-"};
        // Five saves leave three rows: the repeats of b and c are found by music id and by url and
        // keep places two and three.
        QTest::newRow("queue order; starting a track again does not move it")
            << QList<Save>{{1, 0, {}, "a", ""},
                           {2, 0, {}, "b", ""},
                           {0, 0, "file:///c", "c", ""},
                           {2, 0, {}, "b", ""},
                           {0, 0, "file:///c", "c", ""}}
            << QStringList{"a|1|0|-", "b|2|0|-", "c|0|0|file:///c"};
        // Both ids exceed 4294967296; cut to 32 bits, 5000000000 would come back as 705032704.
        QTest::newRow("ids beyond 32 bits") << QList<Save>{{5000000000LL, 9000000000123LL, {}, "big", ""}}
                                            << QStringList{"big|5000000000|9000000000123|-"};
        QTest::newRow("nothing to identify it: not stored") << QList<Save>{{0, 0, {}, "ghost", ""}} << QStringList{};
        // Read as a LIKE pattern, the second url would match the first, since _ fits the
        // apostrophe and % fits the rest of "50%". Both rows come back only if urls are compared
        // literally.
        QTest::newRow("texts stored exactly")
            << QList<Save>{{0, 0, "file:///m/it's \"50%\"_a 🎵.flac", "it's \"50%\"_x 🎵", ""},
                           {0, 0, "file:///m/it_s \"5%\"_a 🎵.flac", "look-alike", ""}}
            << QStringList{"it's \"50%\"_x 🎵|0|0|file:///m/it's \"50%\"_a 🎵.flac",
                           "look-alike|0|0|file:///m/it_s \"5%\"_a 🎵.flac"};
    }

    void queueSaves()
    {
        QFETCH(QList<Save>, saves);
        QFETCH(QStringList, restored);
        dbtest::DbLogCounter log; // the unidentifiable entry logs one line
        // The results are not checked, because some rows hold saves that store nothing; only the
        // rows read back count.
        for (const Save &s : saves)
            TQPlayListDB::SavePlayName(s.title, s.artist, s.musicId, s.url, s.indexId);
        QCOMPARE(describeAll(TQPlayListDB::GetAllPlayLists()), restored);
    }

    void missingTitleAndArtistAreStoredAsEmptyText()
    {
        QVERIFY(TQPlayListDB::SavePlayName(QString(), QString(), 9, QString()));
        const auto list = TQPlayListDB::GetAllPlayLists();
        QCOMPARE(list.size(), 1);
        // QString's == treats null and empty as equal, so isNull() is needed to show that null
        // texts went in and non-null ones came out. The url does the opposite and stays null.
        QVERIFY(!list.at(0)->title.isNull());
        QVERIFY(!list.at(0)->artist.isNull());
        QVERIFY(list.at(0)->url.isNull());
        QCOMPARE(list.at(0)->indexId, 0);
    }

    void deleteSingle_data()
    {
        QTest::addColumn<qint64>("musicId");
        QTest::addColumn<qint64>("indexId");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("remaining");
        // The entries are joined with commas and split again below, so none of them may contain a
        // comma.
        const QString all = "s|1|0|-,i|0|2|-,l|0|0|file:///it's.flac,m|0|0|file:///other.flac";
        // Takes one entry out of the full list, which leaves the expected queue in its old order.
        auto without = [&](const QString &gone) {
            QStringList list = all.split(',');
            list.removeAll(gone);
            return list;
        };
        QTest::newRow("streamed entry by music id") << qint64(1) << qint64(0) << QString() << without("s|1|0|-");
        QTest::newRow("index-only entry by index id") << qint64(0) << qint64(2) << QString() << without("i|0|2|-");
        QTest::newRow("local entry by url")
            << qint64(0) << qint64(0) << "file:///it's.flac" << without("l|0|0|file:///it's.flac");
        QTest::newRow("entry with nothing to identify it") << qint64(0) << qint64(0) << QString() << all.split(',');
        QTest::newRow("entry that is not there") << qint64(99) << qint64(0) << QString() << all.split(',');
    }

    void deleteSingle()
    {
        QFETCH(qint64, musicId);
        QFETCH(qint64, indexId);
        QFETCH(QString, url);
        QFETCH(QStringList, remaining);
        // These four entries read back exactly as the string `all` in deleteSingle_data(); change
        // both together.
        QVERIFY(TQPlayListDB::ReplaceAllPlayLists({entry(1, 0, {}, "s"), entry(0, 2, {}, "i"),
                                                   entry(0, 0, "file:///it's.flac", "l"),
                                                   entry(0, 0, "file:///other.flac", "m")}));
        // The title "x" matches no stored row, so the entry can be found only by its ids or url.
        // The result is ignored because two of the data rows delete nothing.
        TQPlayListDB::DeleteSinglePlayList(*entry(musicId, indexId, url, "x"));
        QCOMPARE(describeAll(TQPlayListDB::GetAllPlayLists()), remaining);
        // The music-id form deletes only by music id: 0 deletes nothing.
        QVERIFY(TQPlayListDB::DeleteSinglePlayList(qint64(0)));
        // Entries i, l and m read back with music id 0, so they would be missing here if 0 were
        // matched like a real id.
        QCOMPARE(describeAll(TQPlayListDB::GetAllPlayLists()), remaining);
    }

    void replaceKeepsQueueOrderAndDropsRepeats()
    {
        // Fills the queue first, so that the next replace has old rows to remove.
        QVERIFY(TQPlayListDB::ReplaceAllPlayLists(generation(1, 50)));
        QList<TQLocalMusicModelPtr> next = generation(2, 1000);
        next.insert(10, next.at(500)); // the same record twice: kept at its first place
        QVERIFY(TQPlayListDB::ReplaceAllPlayLists(next));
        // The insert at 10 pushed the original from 500 to 501. Removing that one leaves the list
        // as it should be stored, with the repeat at place 10.
        next.removeAt(501);
        QCOMPARE(describeAll(TQPlayListDB::GetAllPlayLists()), describeAll(next));
        // An empty list is valid input and clears the queue.
        QVERIFY(TQPlayListDB::ReplaceAllPlayLists({}));
        QVERIFY(TQPlayListDB::GetAllPlayLists().isEmpty());
    }

    void existenceTests()
    {
        QVERIFY(TQPlayListDB::ReplaceAllPlayLists({entry(5, 0, {}, "s"), entry(0, 0, "file:///a", "l")}));
        // QVERIFY returns from the lambda only; a failure is still recorded, but the code after
        // the call goes on.
        TQDBHelper::shared()->queue()->inDatabase([](TQDatabase &db) {
            QVERIFY(TQPlayListDB::isExistsDB(db, qint64(5)));
            QVERIFY(!TQPlayListDB::isExistsDB(db, qint64(0)));
            QVERIFY(TQPlayListDB::isExistsDB(db, QStringLiteral("file:///a")));
            QVERIFY(!TQPlayListDB::isExistsDB(db, QString()));
            // Music id 6 is not stored, so the match comes from the url: one of the two is enough.
            QVERIFY(TQPlayListDB::isExistsDB(db, 6, QStringLiteral("file:///a")));
            // The streamed entry has no url, and an empty url must not match it.
            QVERIFY(!TQPlayListDB::isExistsDB(db, 6, QStringLiteral("")));
            // The track was put in the queue only, so the recent list must not know it.
            QVERIFY(!TQRecentListDB::isExistsDB(db, qint64(5)));
        });
    }

    // A process killed while it replaces the queue leaves the old queue or the new one.
    void killedWhileReplacingLeavesOneWholeQueue()
    {
        // Generation 0 is never written by the child, which starts at 1, so it cannot be mistaken
        // for the child's work.
        QVERIFY(TQPlayListDB::ReplaceAllPlayLists(generation(0, kQueueLength)));
        int lastSeen = 0;
        for (int round = 0; round < 6; ++round) {
            QProcess child;
            QByteArray output;
            // The lambda runs from the event loop, which the QTRY macro below keeps turning while
            // it waits.
            connect(&child, &QProcess::readyReadStandardOutput, this, [&] { output += child.readAllStandardOutput(); });
            // The child works on the same test home, so it rewrites the database that this process
            // reads back.
            dbtest::startChild(child, {QStringLiteral("replace-loop")}, cwtest::testHome());
            QVERIFY(child.waitForStarted());
            // Let it commit a few generations, then kill it in the middle of the next one.
            const int wanted = 1 + round * 2;
            QTRY_VERIFY_WITH_TIMEOUT(output.count('\n') >= wanted, 30000);
            child.kill();
            QVERIFY(child.waitForFinished());
            // A child that left its loop because a replace failed would report NormalExit, so this
            // shows that the kill ended it.
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);

            // Opens the file anew after the child is dead, so the check sees what a restarted
            // program would find.
            TQDBHelper reopened(TQDBHelper::defaultDBPath());
            QList<TQLocalMusicModelPtr> restored;
            QString integrity;
            reopened.queue()->inDatabase([&](TQDatabase &db) {
                TQResultSet check = db.executeQuery("pragma integrity_check");
                if (check.next())
                    integrity = check.stringForColumn("integrity_check");
            });
            QCOMPARE(integrity, QStringLiteral("ok"));
            restored = TQPlayListDB::GetAllPlayLists();
            QCOMPARE(restored.size(), kQueueLength);
            // The title of the first row carries the generation: "gen-7-0" gives 7.
            const int g = restored.first()->title.section('-', 1, 1).toInt();
            // The child may have finished further generations before the kill arrived, so g can
            // exceed wanted but not fall below it.
            QVERIFY(g >= wanted);
            // Every row must belong to generation g; a mix of two generations has the right size
            // but fails here.
            QCOMPARE(describeAll(restored), describeAll(generation(g, kQueueLength)));
            lastSeen = g;
        }
        QVERIFY(lastSeen > 0);
    }

    // Two threads saving the same tracks at once: each is stored once, and the queue keeps the
    // order in which they were first saved.
    void twoThreadsSavingAtOnce()
    {
        const QList<TQLocalMusicModelPtr> tracks = generation(3, 200);
        // Runs in both threads at once; it only reads the shared tracks and leaves all checks to
        // the main thread.
        auto saveAll = [&] {
            for (const auto &m : tracks) {
                TQPlayListDB::SavePlayName(m->title, m->artist, m->musicId, m->url, m->indexId);
                TQRecentListDB::SaveRecentPlayName(m->title, m->artist, m->musicId, m->url, QString(), QByteArray(), 0,
                                                   m->indexId);
            }
        };
        std::thread first(saveAll);
        std::thread second(saveAll);
        first.join();
        second.join();
        // Neither thread saves track i + 1 before it has saved track i, so the order of first
        // saves is that of the list, however the threads interleave.
        QCOMPARE(describeAll(TQPlayListDB::GetAllPlayLists()), describeAll(tracks));
        QStringList recent = describeAll(TQRecentListDB::GetAllRecentPlayLists());
        QStringList expected = describeAll(tracks);
        // A repeated save moves a recent entry to the front, so the order here depends on thread
        // timing. Sorting both lists checks the content alone.
        recent.sort();
        expected.sort();
        QCOMPARE(recent, expected);
    }

    // A queue replaced while another thread appends: the new queue stays whole and in order;
    // only appends that came after it follow it.
    void replaceWhileAnotherThreadSaves()
    {
        // Generations 5 and 6 share no id or url, so no append can be dropped as a repeat of a
        // replacement entry.
        const QList<TQLocalMusicModelPtr> appended = generation(5, 300);
        const QList<TQLocalMusicModelPtr> replacement = generation(6, kQueueLength);
        std::promise<void> firstSaved;
        std::thread saver([&] {
            for (qsizetype i = 0; i < appended.size(); ++i) {
                const auto &m = appended.at(i);
                TQPlayListDB::SavePlayName(m->title, m->artist, m->musicId, m->url, m->indexId);
                if (i == 0)
                    firstSaved.set_value();
            }
        });
        // Makes sure that at least one append is already stored when the queue is replaced, and so
        // has to vanish.
        firstSaved.get_future().wait();
        QVERIFY(TQPlayListDB::ReplaceAllPlayLists(replacement));
        saver.join();

        const QStringList restored = describeAll(TQPlayListDB::GetAllPlayLists());
        QVERIFY(restored.size() >= kQueueLength);
        QCOMPARE(restored.mid(0, kQueueLength), describeAll(replacement));
        const QStringList tail = restored.mid(kQueueLength);
        const QStringList all = describeAll(appended);
        // Appends run in order, so the survivors are the last ones. If 120 came before the
        // replace, the tail has 180 entries and must equal all.mid(300 - 180), which is entries
        // 120 to 299.
        QCOMPARE(all.mid(all.size() - tail.size()), tail);
    }

    void recentSaves()
    {
        QVERIFY(TQRecentListDB::SaveRecentPlayName("A", "x", 5000000001LL, QString(), "http://i/a.jpg", QByteArray(),
                                                   7000000002LL));
        // The length 6 is given because the data holds a zero byte; read as a C string it would
        // end after 4 bytes.
        QVERIFY(TQRecentListDB::SaveRecentPlayName("L", "y", 0, "file:///l.flac", QString(),
                                                   QByteArray("\x89PNG\x00\x01", 6), 0));
        // This entry and the next have neither music id nor url and differ by index id, so they
        // must become two rows.
        QVERIFY(TQRecentListDB::SaveRecentPlayName("I", "z", 0, QString(), "http://i/i.jpg", QByteArray(), 3, 77));
        QVERIFY(TQRecentListDB::SaveRecentPlayName("I2", "z", 0, QString(), "http://i/i2.jpg", QByteArray(), 3, 78));
        // Saved again: only the time stamp moves; the first values stay.
        QVERIFY(TQRecentListDB::SaveRecentPlayName("A again", "x", 5000000001LL, QString(), "other", QByteArray(), 1));

        const auto list = TQRecentListDB::GetAllRecentPlayLists();
        // Five saves, four rows: the second save of A found the first.
        QCOMPARE(list.size(), 4);
        QHash<QString, TQLocalMusicModelPtr> byTitle;
        for (const auto &m : list)
            byTitle.insert(m->title, m);
        // The title "A" rather than "A again" shows that the first save's values stayed; the album
        // and icon checks below do the same.
        QVERIFY(byTitle.contains("A"));
        QCOMPARE(byTitle["A"]->musicId, 5000000001LL);
        QCOMPARE(byTitle["A"]->albumId, 7000000002LL);
        QCOMPARE(byTitle["A"]->icon, QStringLiteral("http://i/a.jpg"));
        QVERIFY(byTitle["A"]->url.isNull());
        QCOMPARE(byTitle["L"]->image, QByteArray("\x89PNG\x00\x01", 6));
        QCOMPARE(byTitle["L"]->url, QStringLiteral("file:///l.flac"));
        QCOMPARE(byTitle["L"]->musicId, 0);
        QCOMPARE(byTitle["I"]->indexId, 77);
        QCOMPARE(byTitle["I2"]->indexId, 78);
    }

    void recentIsNewestFirst()
    {
        QVERIFY(TQRecentListDB::SaveRecentPlayName("A", "", 1, QString(), QString(), QByteArray(), 0));
        QVERIFY(TQRecentListDB::SaveRecentPlayName("B", "", 2, QString(), QString(), QByteArray(), 0));
        // Within one second the later one leads.
        QCOMPARE(describeAll(TQRecentListDB::GetAllRecentPlayLists()), (QStringList{"B|2|0|-", "A|1|0|-"}));
        // Played again later: it moves to the front.
        TQDBHelper::shared()->queue()->inDatabase(
            [](TQDatabase &db) { QVERIFY(db.executeUpdate("update RecentList set time=?", {"1000000000"})); });
        // Both rows were just set to the same old time, so only this save can bring A to the
        // front.
        QVERIFY(TQRecentListDB::SaveRecentPlayName("A", "", 1, QString(), QString(), QByteArray(), 0));
        QCOMPARE(describeAll(TQRecentListDB::GetAllRecentPlayLists()), (QStringList{"A|1|0|-", "B|2|0|-"}));
        // Played again within the same second as the one that leads: it leads, and stays one row.
        QVERIFY(TQRecentListDB::SaveRecentPlayName("B", "", 2, QString(), QString(), QByteArray(), 0));
        QVERIFY(TQRecentListDB::SaveRecentPlayName("A", "", 1, QString(), QString(), QByteArray(), 0));
        QCOMPARE(describeAll(TQRecentListDB::GetAllRecentPlayLists()), (QStringList{"A|1|0|-", "B|2|0|-"}));
        QVERIFY(TQRecentListDB::DeleteAllRecentPlayLists());
        QVERIFY(TQRecentListDB::GetAllRecentPlayLists().isEmpty());
    }

    void timeStampsAreWholeSeconds()
    {
        QVERIFY(TQPlayListDB::SavePlayName("t", "a", 1, QString()));
        QString time;
        TQDBHelper::shared()->queue()->inDatabase([&](TQDatabase &db) {
            TQResultSet rows = db.executeQuery("select time from PlayListDB");
            if (rows.next())
                time = rows.stringForColumn("time");
        });
        // Seconds since 1970 have ten digits from 1000000000 up to 9999999999. Milliseconds would
        // have thirteen, and a fraction would add characters.
        QCOMPARE(time.size(), 10);
        // The two seconds allow for the clock moving on between the save and this check.
        QVERIFY(qAbs(time.toLongLong() - QDateTime::currentSecsSinceEpoch()) <= 2);
    }
};

// The .moc include that follows is needed because a Q_OBJECT class is defined in a .cpp file.
CW_DB_TEST_MAIN(TestPlayListDB)
#include "tst_playlistdb.moc"
