/*
 * Runs the database layer against real SQLite files that are new, old, locked, damaged or
 * read-only, and checks what it stores, returns and logs. Cases that go through the table
 * operations put the shared queue on a file of their own for the time of the case; others build a
 * separate helper. Results are often read back over a raw SQLite connection, so that the queue
 * under test does not vouch for itself. One list of operations serves the locked, damaged and
 * read-only cases, the last of which runs it in a child process that can give up the superuser's
 * rights.
 */
#include "helper_dbtest.h"

#include "db/TQDBHelper.h"
#include "db/TQDBSchema.h"
#include "db/TQDatabaseQueue.h"
#include "db/TQLocalHiresDB.h"
#include "db/TQPlayListDB.h"
#include "db/TQRecentListDB.h"
#include "db/TQResultSet.h"
#include "db/TQSearchHistoryDB.h"
#include "db/idle/TQSongMenuDB.h"
#include "foundation/TQAppConfig.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// One table operation and whether its result reports a failure.
struct Operation
{
    // Also the key by which the read-only test finds the child's result. It must contain no space,
    // because the line is split at the first one.
    const char *name;
    // Marks the operations that change the file: these must wait while it is locked and fail while
    // it is read-only.
    bool writes;
    // Runs the operation when called. A reader reports a failure when it returns nothing, so its
    // answer means something only if rows for it exist.
    std::function<bool()> reportsFailure;
};

// The order counts, as the operations work on one file in turn: ReplaceAllPlayLists stores the
// track that DeleteSinglePlayList then removes. By the time GetAllPlayLists runs the queue has
// been emptied, so it reports a failure even on a working file. Callers therefore go through the
// writers and pick out single readers themselves.
QList<Operation> allOperations()
{
    // The lambdas hold shared pointers to the track and the menu, which keeps both alive after
    // this function returns; the locked test runs them much later on the queue's thread.
    auto track = std::make_shared<TQLocalMusicModel>();
    track->url = QStringLiteral("file:///music/a.flac");
    track->title = QStringLiteral("a");
    auto menu = std::make_shared<TQSongMenuModel>();
    menu->songMenuName = QStringLiteral("list");
    return {
        {"SavePlayName", true, [] { return !TQPlayListDB::SavePlayName("t", "a", 7, QString()); }},
        {"ReplaceAllPlayLists", true, [track] { return !TQPlayListDB::ReplaceAllPlayLists({track}); }},
        {"DeleteSinglePlayList", true, [track] { return !TQPlayListDB::DeleteSinglePlayList(*track); }},
        {"DeleteAllPlayLists", true, [] { return !TQPlayListDB::DeleteAllPlayLists(); }},
        {"GetAllPlayLists", false, [] { return TQPlayListDB::GetAllPlayLists().isEmpty(); }},
        {"SaveRecentPlayName", true,
         [] { return !TQRecentListDB::SaveRecentPlayName("t", "a", 7, QString(), "icon", QByteArray(), 3); }},
        {"GetAllRecentPlayLists", false, [] { return TQRecentListDB::GetAllRecentPlayLists().isEmpty(); }},
        {"SaveLocalHiresModel", true, [track] { return !TQLocalHiresDB::SaveLocalHiresModel(track); }},
        {"GetAllLocalHireLocalAlbums", false, [] { return TQLocalHiresDB::GetAllLocalHireLocalAlbums().isEmpty(); }},
        {"GetAllLocalHiresCondition", false,
         [] {
             return TQLocalHiresDB::GetAllLocalHiresCondition({{"album", "x"}}).isEmpty();
         }},
        {"DeleteAllLocalHires", true, [] { return !TQLocalHiresDB::DeleteAllLocalHires(); }},
        {"SaveSearchHistory", true, [] { return !TQSearchHistoryDB::SaveSearchHistory("q"); }},
        {"GetAllSearchHistory", false, [] { return TQSearchHistoryDB::GetAllSearchHistory().isEmpty(); }},
        {"SaveSongMenuModel", true, [menu] { return !TQSongMenuDB::SaveSongMenuModel(menu); }},
        {"GetAllSongMenus", false, [] { return TQSongMenuDB::GetAllSongMenus().isEmpty(); }},
    };
}

// Child: runs every operation on the file of its HOME and prints one line per operation.
int runOperationsChild()
{
    QTextStream out(stdout);
    // The results go to standard output, while the parent looks for the log on standard error, so
    // the two do not mix.
    for (const Operation &op : allOperations())
        out << op.name << ' ' << (op.reportsFailure() ? "failed" : "ok") << '\n';
    out.flush();
    return 0;
}

// Reads the first column of each row over a read-only connection of its own and joins the values
// with commas: the rows one and two give "one,two". An unreadable file or a bad statement gives an
// empty string, just as no rows do, so the callers compare with text that is not empty.
QString rawQueryText(const QString &path, const QString &sql)
{
    sqlite3 *raw = nullptr;
    QString result;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(raw, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK) {
            QStringList rows;
            while (sqlite3_step(stmt) == SQLITE_ROW)
                rows << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            result = rows.join(QLatin1Char(','));
        }
        sqlite3_finalize(stmt);
    }
    // SQLite can hand out a connection even when opening fails, so it is closed on both paths;
    // closing a null one does nothing.
    sqlite3_close_v2(raw);
    return result;
}

// Runs several statements separated by semicolons and stops at the first that fails. The file is
// created if it does not exist, which the tests that build an older or a damaged database rely on.
bool rawExec(const QString &path, const QString &sql)
{
    sqlite3 *raw = nullptr;
    bool ok = sqlite3_open(QFile::encodeName(path).constData(), &raw) == SQLITE_OK
              && sqlite3_exec(raw, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close_v2(raw);
    return ok;
}

// A fresh database file and a second connection to it that holds its write lock, as another
// program would, from `begin` on; null when that failed.
sqlite3 *lockedByAnother(const QString &path, const char *begin)
{
    {
        // Creates the file with its tables. The inner block ends the helper before the second
        // connection asks for its lock.
        TQDBHelper create(path);
    }
    sqlite3 *locker = nullptr;
    // The caller owns the connection from here on: it has to end the transaction and close it.
    if (sqlite3_open(QFile::encodeName(path).constData(), &locker) == SQLITE_OK
        && sqlite3_exec(locker, begin, nullptr, nullptr, nullptr) == SQLITE_OK)
        return locker;
    sqlite3_close_v2(locker);
    return nullptr;
}

} // namespace

// Only the read-only test starts this child. The code 2 for an unknown argument stays apart from
// the 3 that means the rights could not be dropped.
int dbtest::childMain(const QStringList &args)
{
    if (args.value(0) == QLatin1String("operations"))
        return runOperationsChild();
    return 2;
}

// Qt Test calls the private slots in the order they are declared, and the first case needs that:
// it expects that no database file exists yet. A slot ending in _data supplies the rows for the
// slot of the same name.
class TestDBHelper : public QObject
{
    Q_OBJECT

private:
    // Points every table operation at another file for one test.
    struct QueueSwap
    {
        // Keeps the replaced queue alive, so it can go back in place unchanged.
        std::shared_ptr<TQDatabaseQueue> saved;
        // The current queue is saved before the body replaces it. The destructor puts it back even
        // when a failed check leaves the test early, and two swaps in one test unwind in reverse
        // order, so the original queue is the one that remains.
        explicit QueueSwap(const QString &path) : saved(TQDBHelper::shared()->queue())
        {
            // The file is opened and set up right here, not at the first operation: several tests
            // read the log directly after the swap and expect the result of the opening in it.
            TQDBHelper::shared()->setQueue(std::make_shared<TQDatabaseQueue>(path, &TQDBHelper::prepareDatabase));
        }
        ~QueueSwap() { TQDBHelper::shared()->setQueue(saved); }
    };

private slots:
    void initTestCase()
    {
        // Start-up creates the container folder before the first database use.
        QVERIFY(QDir().mkpath(TQAppConfig::dataPath()));
    }

    void firstStartCreatesTheFileAndItsTables()
    {
        const QString path = TQAppConfig::dataPath() + QStringLiteral("/RUDid.sqlite");
        // True only as long as nothing in this process has touched the shared helper.
        QVERIFY(!QFile::exists(path));
        TQDBHelper *helper = TQDBHelper::shared();
        QCOMPARE(helper->dbPath(), path);
        // The file has to be there before any table is used.
        QVERIFY(QFile::exists(path));
        QCOMPARE(helper, TQDBHelper::shared());

        // Starts as false and turns true inside the callback, so a callback that never runs cannot
        // pass for a complete schema.
        bool allThere = false;
        QVERIFY(helper->queue()->inDatabase([&](TQDatabase &db) {
            allThere = true;
            for (const TQDBTable &t : TQDBSchema::tables())
                allThere = allThere && helper->isExistsTable(db, t.name);
        }));
        QVERIFY(allThere);
        QVERIFY(TQPlayListDB::GetAllPlayLists().isEmpty());
        QVERIFY(TQRecentListDB::GetAllRecentPlayLists().isEmpty());
        QVERIFY(TQLocalHiresDB::GetAllLocalHires().isEmpty());
        QVERIFY(TQSearchHistoryDB::GetAllSearchHistory().isEmpty());
        QVERIFY(TQSongMenuDB::GetAllSongMenus().isEmpty());
    }

    void tableNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isTable");
        QTest::addColumn<bool>("clears");
        // Each table of the schema must be found and may be cleared; the fixed names after the
        // loop must be refused for both.
        for (const TQDBTable &t : TQDBSchema::tables())
            QTest::newRow(qPrintable(t.name)) << t.name << true << true;
        QTest::newRow("other name") << "Other" << false << false;
        // This table exists in every SQLite database, and SQLite would also accept "playlistdb"
        // for PlayListDB. Asking the file alone would therefore say yes to both, so the refusal
        // has to come from comparing with the schema's exact names.
        QTest::newRow("catalogue table") << "sqlite_master" << false << false;
        QTest::newRow("other case") << "playlistdb" << false << false;
        QTest::newRow("statement in name") << "PlayListDB; drop table RecentList" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }

    void tableNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, isTable);
        QFETCH(bool, clears);
        TQDBHelper *helper = TQDBHelper::shared();
        // Both start as the opposite of what is expected, so the test fails if the callback does
        // not run or leaves them alone.
        bool exists = !isTable;
        bool cleared = !clears;
        dbtest::DbLogCounter log;
        helper->queue()->inDatabase([&](TQDatabase &db) {
            exists = helper->isExistsTable(db, name);
            cleared = helper->clearTableDB(db, name);
        });
        QCOMPARE(exists, isTable);
        QCOMPARE(cleared, clears);
        // Looks for the table that the "statement in name" row would have dropped, had the name
        // been run as part of the SQL.
        QVERIFY(TQDBHelper::shared()->queue()->inDatabase(
            [&](TQDatabase &db) { exists = helper->isExistsTable(db, TQDBSchema::kRecentList); }));
        QVERIFY(exists);
    }

    void secondStartKeepsRowsAndTables()
    {
        const QString home = dbtest::makeHome(QStringLiteral("second"));
        const QString path = dbtest::dbPathIn(home);
        {
            TQDBHelper first(path);
            first.queue()->inDatabase([](TQDatabase &db) {
                // Inside a callback QVERIFY leaves only the callback, not the test. A failed
                // insert is still noticed below, where the text would not be "kept".
                QVERIFY(db.executeUpdate("insert into SearchHistoryDB (history) values(?)", {QStringLiteral("kept")}));
            });
        }
        // SQLite keeps the text of each create statement, so equal text before and after shows
        // that the second start neither altered nor rebuilt a table. Sorting by name keeps the
        // comparison independent of the order of creation.
        const QString schemaBefore = rawQueryText(path,
                                                  "select sql from sqlite_master where type='table' order by name");
        TQDBHelper second(path);
        QString text;
        second.queue()->inDatabase([&](TQDatabase &db) {
            TQResultSet rows = db.executeQuery("select * from SearchHistoryDB");
            // Joins the rows without a separator: a row stored twice would give "keptkept".
            while (rows.next())
                text += rows.stringForColumn("history");
        });
        QCOMPARE(text, QStringLiteral("kept"));
        QCOMPARE(rawQueryText(path, "select sql from sqlite_master where type='table' order by name"), schemaBefore);
    }

    void olderFileWithOtherColumnTypesKeepsWorking()
    {
        const QString home = dbtest::makeHome(QStringLiteral("older"));
        const QString path = dbtest::dbPathIn(home);
        // A queue table as an earlier version wrote it: other declared types, no indexId.
        QVERIFY(rawExec(path, "create table PlayListDB (id integer primary key AUTOINCREMENT, musicId text, "
                              "title blob, artist text, url text, time integer, icon text, image blob);"
                              "insert into PlayListDB (musicId,title,artist,time) values(11,'old','x','1700000000');"));
        // Opening the file through the queue runs prepareDatabase on it, and that has to add the
        // missing indexId column.
        QueueSwap swap(path);
        // Gives the column's name if the table has it and an empty string if not.
        QCOMPARE(rawQueryText(path, "select name from pragma_table_info('PlayListDB') where name='indexId'"),
                 QStringLiteral("indexId"));
        QVERIFY(TQPlayListDB::SavePlayName("new", "y", 0, QString(), 99));
        const auto list = TQPlayListDB::GetAllPlayLists();
        QCOMPARE(list.size(), 2);
        // The old column is declared as text, so SQLite stored the number as '11'; the model has
        // to give it back as the number 11.
        QCOMPARE(list.at(0)->musicId, 11);
        QCOMPARE(list.at(0)->title, QStringLiteral("old"));
        // The added column must also take values, not just exist.
        QCOMPARE(list.at(1)->indexId, 99);
    }

    void missingFolderFailsSoftlyUntilItExists()
    {
        const QString home = cwtest::testHome() + QStringLiteral("/homes/nofolder");
        // makeHome is avoided here because it would create the very folder that has to be missing.
        QDir(home).removeRecursively();
        const QString path = dbtest::dbPathIn(home);
        dbtest::DbLogCounter log;
        // SQLite creates a missing file but not a missing folder, so this opening fails. The swap
        // itself still succeeds, and the operations below report the failure.
        QueueSwap swap(path);
        QVERIFY(!TQSearchHistoryDB::SaveSearchHistory("q"));
        QVERIFY(TQSearchHistoryDB::GetAllSearchHistory().isEmpty());
        // Only that something was logged is fixed here, not how often.
        QVERIFY(log.count() >= 1);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        // Still the same queue as before: it has to open the file by itself once the folder is
        // there, without a restart.
        QVERIFY(TQSearchHistoryDB::SaveSearchHistory("q"));
        QCOMPARE(TQSearchHistoryDB::GetAllSearchHistory(), QStringList{"q"});
    }

    // A file another program holds locked from before the start, readers shut out too: the
    // connection's own settings cannot be made then. They are made once the lock has gone (before
    // a later use), and that is said once.
    void setUpOnceTheLockIsGone()
    {
        const QString path = dbtest::dbPathIn(dbtest::makeHome(QStringLiteral("locked-start")));
        // With a write-ahead log, an exclusive transaction alone still lets others read, as
        // lockedFile shows. The exclusive locking mode shuts readers out as well, so the new
        // connection cannot even look at the file.
        sqlite3 *locker = lockedByAnother(path, "pragma locking_mode=exclusive; begin exclusive;"
                                                "insert into SearchHistoryDB (history) values('x');");
        QVERIFY(locker);
        dbtest::DbLogCounter log;
        QueueSwap swap(path);
        QCOMPARE(log.lines().filter(QLatin1String("cannot be used")).size(), 1);
        // Asks through the queue after how many log pages SQLite copies the log back. SQLite's
        // default is 1000, so the 16384 awaited below shows that the connection has received its
        // own settings. The -1 stands for a file that could not be asked.
        auto checkpointEvery = [] {
            int pages = -1;
            TQDBHelper::shared()->queue()->inDatabase([&pages](TQDatabase &db) {
                TQResultSet rs = db.executeQuery(QStringLiteral("pragma wal_autocheckpoint"));
                if (rs.next())
                    pages = rs.intForColumn(QStringLiteral("wal_autocheckpoint"));
            });
            return pages;
        };
        QCOMPARE(sqlite3_exec(locker, "commit;", nullptr, nullptr, nullptr), SQLITE_OK);
        // In exclusive locking mode the commit alone does not free the file; the lock goes when
        // the connection closes.
        sqlite3_close_v2(locker);
        // Each look is a use of the queue; the set-up is tried again at most once a second.
        QTRY_COMPARE(checkpointEvery(), 16384);
        // The row the other program committed is there, so its file was taken over and not
        // replaced by a fresh one.
        QCOMPARE(TQSearchHistoryDB::GetAllSearchHistory(), QStringList{"x"});
        QVERIFY(TQSearchHistoryDB::SaveSearchHistory("q"));
        QCOMPARE(log.lines().filter(QLatin1String("is set up now that it is free")).size(), 1);
    }

    // A file another program holds locked. Reads still read its last committed state; every
    // write waits, in order: those handed to the queue's thread and a synchronous one on a
    // thread of its own. The log says once that the file is locked and once that it is free
    // again; then every write is there, and a read handed over after them sees them.
    void lockedFile()
    {
        const QString path = dbtest::dbPathIn(dbtest::makeHome(QStringLiteral("locked")));
        // Holds the write lock with one row not yet committed. Readers see the state before it, so
        // the history reads as empty until the commit.
        sqlite3 *locker = lockedByAnother(path, "begin exclusive; insert into SearchHistoryDB (history) values('x');");
        QVERIFY(locker);

        dbtest::DbLogCounter log;
        {
            QueueSwap swap(path);
            // Opening a file that is merely locked for writing works and is not worth a log line;
            // the first one comes when a write has to wait.
            QVERIFY2(log.count() == 0, qPrintable(log.lines().join(QLatin1String(" | "))));
            QVERIFY(TQSearchHistoryDB::GetAllSearchHistory().isEmpty());

            const QList<Operation> operations = allOperations();
            // Filled on the queue's thread. The writes share ownership of the list, so one that is
            // still waiting when a check ends the test early does not append to a list that is
            // gone.
            auto results = std::make_shared<QList<bool>>();
            for (const Operation &op : operations)
                if (op.writes)
                    TQDBHelper::later([op, results] { results->append(!op.reportsFailure()); });
            // A value no history contains, so "no answer yet" can be told from an answer that is
            // empty.
            QStringList answered{QStringLiteral("not answered")};
            QObject context;
            TQDBHelper::answer(&context, &TQSearchHistoryDB::GetAllSearchHistory,
                               [&](const QStringList &history) { answered = history; });
            // Written by the worker while this thread polls them, hence atomic.
            std::atomic<bool> savedOnThread{false};
            std::atomic<bool> threadDone{false};
            // A synchronous save returns only after it has been written, and the commit that makes
            // this possible comes from the test's own thread. Saving on that thread would wait
            // forever for a lock that only it can release.
            std::thread worker([&] {
                savedOnThread = TQSearchHistoryDB::SaveSearchHistory("on a thread");
                threadDone = true;
            });
            QTRY_COMPARE(log.lines().filter(QLatin1String("is locked by another program")).size(), 1);
            // Delivers whatever is waiting in the event loop, so an answer that came too early
            // would show in the next check.
            QCoreApplication::processEvents();
            QCOMPARE(answered, QStringList{QStringLiteral("not answered")});
            QVERIFY(!threadDone);
            // SavePlayName was handed over first, yet the other connection sees no row of it:
            // nothing has slipped past the lock.
            QCOMPARE(rawQueryText(path, "select count(*) from PlayListDB"), QStringLiteral("0"));

            // Ends the transaction, which stores "x" and releases the write lock in one step. The
            // connection itself can stay open here.
            QCOMPARE(sqlite3_exec(locker, "commit;", nullptr, nullptr, nullptr), SQLITE_OK);
            QTRY_VERIFY(threadDone);
            worker.join();
            QVERIFY(savedOnThread);
            // The read was handed over after the writes and before the thread's save, so it finds
            // "q" but not "on a thread". The newest search comes first.
            QTRY_COMPARE(answered, (QStringList{"q", "x"}));
            // The answer above came after the writes in the queue, so the nine writers have
            // finished by now and the list can be read without a lock.
            QCOMPARE(results->size(), qsizetype(std::count_if(operations.begin(), operations.end(),
                                                              [](const Operation &op) { return op.writes; })));
            QVERIFY(!results->contains(false));
            QCOMPARE(TQSearchHistoryDB::GetAllSearchHistory(), (QStringList{"on a thread", "q", "x"}));
            QVERIFY(!TQRecentListDB::GetAllRecentPlayLists().isEmpty());
            QTRY_COMPARE(log.lines().filter(QLatin1String("is free again")).size(), 1);
            // One line for the lock and one for its end, however many operations waited in
            // between.
            QVERIFY2(log.count() == 2, qPrintable(log.lines().join(QLatin1String(" | "))));
        }
        sqlite3_close_v2(locker);
        // A locked file must not be mistaken for a damaged one and moved aside.
        QVERIFY(QDir(QFileInfo(path).path()).entryList({QStringLiteral("*.corrupt-*")}).isEmpty());
    }

    // The end of the process while the file stays locked: the wait for what is left is
    // bounded and said once in the log; a second wait does not wait again. The writes are
    // still kept, and stored if the lock goes after all.
    void lockNeverReleasedAtTheEnd()
    {
        const QString path = dbtest::dbPathIn(dbtest::makeHome(QStringLiteral("locked-end")));
        // Takes the write lock at once without changing anything, so the two inserts cannot be
        // stored.
        sqlite3 *locker = lockedByAnother(path, "begin immediate");
        QVERIFY(locker);

        dbtest::DbLogCounter log;
        // A helper of its own, because the end tried out here must not reach the shared queue that
        // the later tests use.
        TQDBHelper helper(path);
        auto queue = helper.queue();
        for (const char *word : {"one", "two"})
            queue->inBackground([word](TQDatabase &db) {
                return db.executeUpdate("insert into SearchHistoryDB (history) values(?)", {QString::fromLatin1(word)});
            });
        constexpr std::chrono::milliseconds bound{300};
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!queue->finishPending(bound));
        // The whole time has to be used: giving up at once would lose writes that a short lock
        // merely delays.
        QVERIFY(clock.elapsed() >= bound.count());
        const QStringList left = log.lines().filter(QLatin1String("not written at the end"));
        QCOMPARE(left.size(), 1);
        QVERIFY2(left.first().contains(QLatin1String("2 changes")), qPrintable(left.first()));
        clock.restart();
        // Allows a full minute but must come back in less than half of it, which shows that the
        // time was spent once and is not granted again.
        QVERIFY(!queue->finishPending(std::chrono::seconds(60)));
        QVERIFY2(clock.elapsed() < 30000, "the second wait at the end waited again");
        QCOMPARE(log.lines().filter(QLatin1String("not written at the end")).size(), 1);

        QCOMPARE(sqlite3_exec(locker, "commit", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close_v2(locker);
        // Giving up the wait did not throw the changes away: with the lock gone they are written,
        // and the ids show that they kept the order in which they were handed over.
        queue->waitForBackground();
        QCOMPARE(rawQueryText(path, "select history from SearchHistoryDB order by id"), QStringLiteral("one,two"));
    }

    // At the end the write-ahead log is copied into the file and emptied, though the connection
    // stays open: SQLite does that itself only as the last connection closes.
    void endLeavesNoLog()
    {
        const QString path = dbtest::dbPathIn(dbtest::makeHome(QStringLiteral("end-log")));
        TQDBHelper helper(path);
        auto queue = helper.queue();
        // 20000 rows of 200 characters are about 4 MB. That is well above the 1 MiB checked below
        // and, with pages of 4096 bytes, far below the 16384 pages at which SQLite would copy the
        // log back by itself.
        constexpr int kRows = 20000;
        QVERIFY(queue->inTransaction([](TQDatabase &db) {
            for (int i = 0; i < kRows; ++i)
                if (!db.executeUpdate("insert into SearchHistoryDB (history) values(?)",
                                      {QString(200, QChar('a' + i % 26))}))
                    return false;
            return true;
        }));
        const QString log = path + QStringLiteral("-wal");
        // Makes sure there is a log to empty; otherwise the size of 0 further down would prove
        // nothing.
        QVERIFY2(QFileInfo(log).size() > (1 << 20), qPrintable(QString::number(QFileInfo(log).size())));
        QVERIFY(queue->finishPending());
        // A log that was removed would give 0 here too.
        QCOMPARE(QFileInfo(log).size(), 0);
        // The rows are in the file itself, as another program reads it.
        QCOMPARE(rawQueryText(path, "select count(*) from SearchHistoryDB"), QString::number(kRows));
    }

    // A file that is not a database, or one whose pages are damaged, is kept aside with its
    // log and a fresh one takes its place: one log line says so, and every operation works.
    void damagedFileIsKeptAside_data()
    {
        QTest::addColumn<QString>("kind");
        // The "wal" row uses the same text as this one and adds the two neighbouring files, to see
        // that they move along.
        QTest::newRow("not a database") << "garbage";
        QTest::newRow("damaged header") << "header";
        QTest::newRow("damaged page") << "page";
        QTest::newRow("damaged, with its log") << "wal";
    }

    void damagedFileIsKeptAside()
    {
        QFETCH(QString, kind);
        const QString home = dbtest::makeHome(QStringLiteral("damaged-") + kind);
        const QString path = dbtest::dbPathIn(home);
        if (kind == QLatin1String("garbage") || kind == QLatin1String("wal")) {
            // Plain text lacks the header that every SQLite file starts with, so it is recognised
            // as foreign when it is first read.
            dbtest::writeFile(path, QByteArray("These are the user's own notes, not a database.\n").repeated(40));
        } else if (kind == QLatin1String("header")) {
            dbtest::writeFile(path, QByteArray(8192, '\x01'));
        } else {
            // The recursive query counts to 2000 and stores 100 random bytes for each number,
            // about 200 kB in all, so that the file has enough pages to damage.
            QVERIFY(rawExec(path, "create table t (x blob); with recursive n(i) as (select 1 union all select i + 1 "
                                  "from n where i < 2000) insert into t select randomblob(100) from n;"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Skips the first two pages of 4096 bytes and overwrites the next four, bytes 8192 to
            // 24575. The header stays intact, so the file still looks like a database and the
            // damage shows only when its pages are examined.
            QVERIFY(file.seek(4096 * 2));
            file.write(QByteArray(4096 * 4, '\x01'));
            file.close();
        }
        if (kind == QLatin1String("wal")) {
            // Not a real log, just a text that can be recognised again once it has been moved.
            dbtest::writeFile(path + "-wal", "log");
            dbtest::writeFile(path + "-shm", "index");
        }
        // Read before the swap, because opening the file is what moves it away.
        const QByteArray before = dbtest::readFile(path);

        dbtest::DbLogCounter log;
        QueueSwap swap(path);
        QVERIFY2(log.count() == 1, qPrintable(log.lines().join(QLatin1String(" | "))));
        QVERIFY2(log.lines().value(0).contains(QLatin1String("damaged")), qPrintable(log.lines().value(0)));
        // The pattern covers the database as well as its two neighbours. The list is sorted by
        // name, so the database, whose name is the shortest, comes first and gives the stem for
        // the others.
        const QStringList aside =
            QDir(QFileInfo(path).path()).entryList({QFileInfo(path).fileName() + QStringLiteral(".corrupt-*")});
        const QString kept = QFileInfo(path).path() + QLatin1Char('/') + aside.value(0);
        if (kind == QLatin1String("wal")) {
            QCOMPARE(aside.size(), 3);
            QCOMPARE(dbtest::readFile(kept + "-wal"), QByteArray("log"));
            QVERIFY(QFileInfo::exists(kept + "-shm")); // SQLite rebuilds this index as it opens
            // The fresh database may already have a log of its own under this name; what must not
            // be left there is the old one.
            QVERIFY(!QFileInfo::exists(path + "-wal") || dbtest::readFile(path + "-wal") != "log");
        } else {
            QCOMPARE(aside.size(), 1);
        }
        // The log line has to name the new place, or the user could not find the old data.
        QVERIFY2(log.lines().value(0).contains(kept), qPrintable(log.lines().value(0)));
        QCOMPARE(dbtest::readFile(kept), before);

        // Forgets the line about the damage, so the count further down covers the fresh file
        // alone.
        log.reset();
        for (const Operation &op : allOperations())
            if (op.writes)
                QVERIFY2(!op.reportsFailure(), op.name);
        QVERIFY(TQSearchHistoryDB::SaveSearchHistory("stored"));
        QVERIFY(TQSearchHistoryDB::GetAllSearchHistory().contains("stored"));
        QVERIFY2(log.count() == 0, qPrintable(log.lines().join(QLatin1String(" | "))));
        // The fresh file is kept at the next start.
        QueueSwap again(path);
        QVERIFY(TQSearchHistoryDB::GetAllSearchHistory().contains("stored"));
        QCOMPARE(log.count(), 0);
    }

    void readOnlyFile()
    {
        const QString home = dbtest::makeHome(QStringLiteral("readonly"));
        const QString path = dbtest::dbPathIn(home);
        {
            TQDBHelper create(path);
            create.queue()->inDatabase([](TQDatabase &db) {
                // This row lets GetAllSearchHistory report "ok" in the child later, because an
                // empty history would count as a failure.
                db.executeUpdate("insert into SearchHistoryDB (history) values(?)", {QStringLiteral("stored")});
                // Copies the log into the file and empties it, so that the bytes read below
                // contain the row and no change is left waiting in the log.
                db.executeStatements("pragma wal_checkpoint(TRUNCATE)");
            });
        }
        const QByteArray before = dbtest::readFile(path);
        QVERIFY(!before.isEmpty());
        // The file and its folder read-only; the superuser writes anyway, so the child gives up that right.
        const QString container = QFileInfo(path).path();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        // The folder has to be read-only as well, since SQLite creates its log and index beside
        // the database.
        QFile::setPermissions(container, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                             | QFile::ReadOther | QFile::ExeOther);
        // Opens each folder above the container to other users, up to the temporary folder or the
        // root. Another user needs the right to enter all of them, as a single closed one would
        // make the file unreachable instead of read-only.
        for (QString dir = QFileInfo(container).path(); dir.size() > 1; dir = QFileInfo(dir).path()) {
            if (dir == QDir::tempPath())
                break;
            QFile::setPermissions(dir, QFile::permissions(dir) | QFile::ExeOther | QFile::ReadOther);
        }

        // The child may run as another user, who cannot always enter the build folder (a clone in
        // a 0700 folder): it runs a copy of this program in the home opened up above.
        const QString program = home + QStringLiteral("/bin/")
                                + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QVERIFY(QDir().mkpath(home + QStringLiteral("/bin")));
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));
        const QFile::Permissions openToAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                             | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(home + QStringLiteral("/bin"), openToAll));
        QVERIFY(QFile::setPermissions(program, openToAll));

        QProcess child;
        if (geteuid() == 0) {
            // This runs in the new process just before the program starts. The group has to change
            // first: once the superuser's rights are gone, setgid would be refused. _exit leaves
            // without running the cleanup that belongs to the parent, and its 3 is what the test
            // looks for below.
            child.setChildProcessModifier([] {
                if (setgid(65534) != 0 || setuid(65534) != 0)
                    _exit(3);
            });
        }
        dbtest::startChild(child, {QStringLiteral("operations")}, home, program);
        // Only as superuser is a failed start a reason to skip, because the other user may be
        // barred from the folder. Otherwise the next check reports it as a failure.
        if (!child.waitForStarted(60000) && geteuid() == 0)
            QSKIP(
                qPrintable(QStringLiteral("the unprivileged user cannot run a program under %1: ").arg(QDir::tempPath())
                           + child.errorString()));
        QVERIFY2(child.waitForFinished(60000), qPrintable(child.errorString()));
        if (child.exitCode() == 3)
            QSKIP("cannot drop the superuser's rights here, so the file cannot be made read-only");
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        const QString err = QString::fromUtf8(child.readAllStandardError());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == 0, qPrintable(err));

        QHash<QString, QString> results;
        for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            results.insert(line.section(QLatin1Char(' '), 0, 0), line.section(QLatin1Char(' '), 1));
        for (const Operation &op : allOperations()) {
            const QString name = QString::fromLatin1(op.name);
            // A missing name means that the child stopped before it reached this operation.
            QVERIFY2(results.contains(name), qPrintable(out + err));
            if (op.writes)
                QVERIFY2(results.value(name) == QLatin1String("failed"), qPrintable(name));
        }
        // Reading still works on a file that is only read-only.
        QVERIFY2(results.value("GetAllSearchHistory") == QLatin1String("ok"), qPrintable(err));
        const int logLines = int(err.split(QLatin1Char('\n'), Qt::SkipEmptyParts).filter(QLatin1String("db:")).size());
        // Allows one line for each of the 15 operations and two more, 17 in all, so a failure that
        // is logged again and again is noticed.
        QVERIFY2(logLines <= int(allOperations().size()) + 2, qPrintable(err));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        // The same bytes as before: no write got through, not even one that reported its failure
        // correctly.
        QCOMPARE(dbtest::readFile(path), before);
    }

    void callbacksRunOneAtATime()
    {
        const QString home = dbtest::makeHome(QStringLiteral("serial"));
        TQDBHelper helper(dbtest::dbPathIn(home));
        auto queue = helper.queue();
        // How many callbacks are running at this moment; it must never exceed one.
        std::atomic<int> inside{0};
        std::atomic<int> overlaps{0};
        std::atomic<int> runs{0};
        auto worker = [&](int base) {
            for (int i = 0; i < 200; ++i) {
                queue->inDatabase([&](TQDatabase &db) {
                    // fetch_add returns the value from before the addition, so anything but 0
                    // means that the other thread's callback is still running.
                    if (inside.fetch_add(1) != 0)
                        overlaps.fetch_add(1);
                    db.executeUpdate("insert into SongMenuDB (name) values(?)", {QString::number(base + i)});
                    // Offers the other thread a turn while this callback is still inside, which
                    // makes an overlap more likely to show if the queue allowed one.
                    std::this_thread::yield();
                    inside.fetch_sub(1);
                    runs.fetch_add(1);
                });
            }
        };
        // The bases keep the names apart: one thread writes 0 to 199, the other 1000 to 1199,
        // which makes 400 rows together.
        std::thread a(worker, 0);
        std::thread b(worker, 1000);
        a.join();
        b.join();
        QCOMPARE(overlaps.load(), 0);
        QCOMPARE(runs.load(), 400);
        QCOMPARE(rawQueryText(dbtest::dbPathIn(home), "select count(*) from SongMenuDB"), QStringLiteral("400"));
    }

    void callbackEnteringTheQueueAgainIsRefused()
    {
        dbtest::DbLogCounter log;
        // Both start as the opposite of what is expected, so they prove that the inner call was
        // refused and returned false.
        bool innerRan = false;
        bool innerResult = true;
        // The inner call would wait for the outer one to finish, while the outer one waits for it,
        // both on one thread. It has to be turned away at once, and the outer call still counts as
        // a success.
        QVERIFY(TQDBHelper::shared()->queue()->inDatabase([&](TQDatabase &) {
            innerResult = TQDBHelper::shared()->queue()->inDatabase([&](TQDatabase &) { innerRan = true; });
        }));
        QVERIFY(!innerRan);
        QVERIFY(!innerResult);
        QCOMPARE(log.count(), 1);
        // The queue still works afterwards.
        QVERIFY(TQDBHelper::shared()->queue()->inDatabase([](TQDatabase &) {}));
    }

    void valuesAreBoundNotSpliced_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("apostrophe") << QVariant(QStringLiteral("it's"));
        QTest::newRow("statement") << QVariant(QStringLiteral("x'); delete from SongMenuDB; --"));
        // This is 2^53 + 1, the first whole number a double cannot hold: a detour through floating
        // point would give back 9007199254740992. The negative value below does not fit into 32
        // bits.
        QTest::newRow("64-bit") << QVariant(qint64(9007199254740993LL));
        QTest::newRow("negative") << QVariant(qint64(-5000000000LL));
        // The length is given because the data starts with a zero byte, where a plain C string
        // would end. The byte 0xff is not valid UTF-8, so treating the value as text would change
        // it.
        QTest::newRow("bytes") << QVariant(QByteArray("\x00\x01\xff\x7f", 4));
        QTest::newRow("empty bytes") << QVariant(QByteArray(""));
        QTest::newRow("empty text") << QVariant(QStringLiteral(""));
    }

    void valuesAreBoundNotSpliced()
    {
        QFETCH(QVariant, value);
        const QString home = dbtest::makeHome(QStringLiteral("bind"));
        TQDBHelper helper(dbtest::dbPathIn(home));
        helper.queue()->inDatabase([&](TQDatabase &db) {
            // The row that the "statement" value would delete if it were run as SQL; the count at
            // the end has to find it still there.
            QVERIFY(db.executeUpdate("insert into SongMenuDB (name) values('keep')"));
            // The same value goes into both columns; which one is read back below depends on its
            // type.
            QVERIFY(db.executeUpdate("insert into LocalHiresDB (title, image, url) values(?, ?, 'u')", {value, value}));
            bool ok = false;
            QVERIFY(TQDBHelper::isExistDB(db, "select * from LocalHiresDB where title=?", {value}, &ok));
            QVERIFY(ok);
            TQResultSet rows = db.executeQuery("select * from LocalHiresDB where url='u'");
            QVERIFY(rows.next());
            if (value.typeId() == QMetaType::QByteArray) {
                QCOMPARE(rows.dataForColumn("image"), value.toByteArray());
                // QCOMPARE takes a null and an empty array as equal, so the difference needs a
                // check of its own: an empty value must not come back as a missing one. The same
                // holds for the text below.
                QVERIFY(!rows.dataForColumn("image").isNull());
            } else if (value.typeId() == QMetaType::LongLong) {
                QCOMPARE(rows.longLongIntForColumn("title"), value.toLongLong());
            } else {
                QCOMPARE(rows.stringForColumn("title"), value.toString());
                QVERIFY(!rows.stringForColumn("title").isNull());
            }
            // Neither column was named in the insert, so both are NULL in the file and have to
            // come back as null, not as empty.
            QVERIFY(rows.stringForColumn("artist").isNull());
            QVERIFY(rows.dataForColumn("parentUrl").isNull());
            rows.close();
            TQResultSet menus = db.executeQuery("select count(*) as n from SongMenuDB");
            QVERIFY(menus.next());
            QCOMPARE(menus.intForColumn("n"), 1);
        });
    }
};

CW_DB_TEST_MAIN(TestDBHelper)
#include "tst_dbhelper.moc"
