/*
 * Tests the search history and the song menus by writing through TQSearchHistoryDB and
 * TQSongMenuDB and reading the lists back. The history cases are small scripts of save, delete and
 * clear steps, which history() plays in order before it compares the final list. init() clears the
 * history before every test and row but leaves the song menu table alone. Raw SQL is used only to
 * plant and look up an id too large for 32 bits.
 */
#include "helper_dbtest.h"

#include "db/TQDBHelper.h"
#include "db/TQSearchHistoryDB.h"
#include "db/idle/TQSongMenuDB.h"
#include "foundation/TQAppConfig.h"

#include <QDir>
#include <QTest>

int dbtest::childMain(const QStringList &)
{
    // These tests start no child process, so every child call is refused.
    return 2;
}

class TestSearchHistoryDB : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(QDir().mkpath(TQAppConfig::dataPath())); }
    void init() { QVERIFY(TQSearchHistoryDB::DeleteAllSearchHistory()); }

    void history_data()
    {
        // Steps: "+text" saves, "-text" deletes one, "*" deletes all.
        QTest::addColumn<QStringList>("steps");
        // The list is expected newest first, the reverse of the order in which the texts were
        // saved.
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("newest first") << QStringList{"+a", "+b", "+c"} << QStringList{"c", "b", "a"};
        // The second "+a" does not move a in front of b, unlike a repeat in the recent list of
        // played tracks.
        QTest::newRow("repeat keeps its first place") << QStringList{"+a", "+b", "+a"} << QStringList{"b", "a"};
        QTest::newRow("letter case makes two entries") << QStringList{"+Abc", "+abc"} << QStringList{"abc", "Abc"};
        QTest::newRow("apostrophe saved and deleted") << QStringList{"+it's", "+x", "-it's"} << QStringList{"x"};
        // As patterns, "%" would match every entry and "1_0%" would match "100%". All three
        // entries survive only if a delete compares the text literally.
        QTest::newRow("quotes, wildcards and emoji exact")
            << QStringList{"+\"q\" 100%_ok 🎶", "+100%", "+_", "-%", "-1_0%"}
            << QStringList{"_", "100%", "\"q\" 100%_ok 🎶"};
        QTest::newRow("control characters") << QStringList{"+tab\there\x01\x7f"} << QStringList{"tab\there\x01\x7f"};
        QTest::newRow("delete of a text not there") << QStringList{"+a", "-b"} << QStringList{"a"};
        QTest::newRow("clear all, then start again") << QStringList{"+a", "+b", "*", "+c"} << QStringList{"c"};
    }

    void history()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        for (const QString &step : steps) {
            // Cuts off the step sign; for "*" the rest is empty and not used.
            const QString text = step.mid(1);
            if (step.startsWith('+'))
                TQSearchHistoryDB::SaveSearchHistory(text);
            else if (step.startsWith('-'))
                TQSearchHistoryDB::DeleteASearchHistory(text);
            else
                QVERIFY(TQSearchHistoryDB::DeleteAllSearchHistory());
        }
        // Save and delete results are not checked above, since repeats and absent texts return
        // false, as writeResults() shows.
        QCOMPARE(TQSearchHistoryDB::GetAllSearchHistory(), expected);
    }

    void writeResults()
    {
        QVERIFY(TQSearchHistoryDB::SaveSearchHistory("a"));
        // False means that nothing was added, because the text is already there; likewise,
        // deleting an absent text gives false.
        QVERIFY(!TQSearchHistoryDB::SaveSearchHistory("a"));
        QVERIFY(!TQSearchHistoryDB::DeleteASearchHistory("b"));
        QVERIFY(TQSearchHistoryDB::DeleteASearchHistory("a"));
        // A missing text is kept as empty text.
        QVERIFY(TQSearchHistoryDB::SaveSearchHistory(QString()));
        QCOMPARE(TQSearchHistoryDB::GetAllSearchHistory(), QStringList{""});
        // The comparison above would also accept a null string, because QString treats null and
        // empty as equal.
        QVERIFY(!TQSearchHistoryDB::GetAllSearchHistory().constFirst().isNull());
    }

    // The counts below need an empty SongMenuDB at the start, which init() does not provide:
    // another test that adds menus would change them.
    void songMenus()
    {
        auto fresh = std::make_shared<TQSongMenuModel>();
        fresh->songMenuName = QStringLiteral("my 'list' 🎵");
        QVERIFY(TQSongMenuDB::SaveSongMenuModel(fresh));
        QVERIFY(TQSongMenuDB::SaveSongMenuModel(fresh)); // id still 0: another row
        auto menus = TQSongMenuDB::GetAllSongMenus();
        QCOMPARE(menus.size(), 2);
        QCOMPARE(menus.at(0)->songMenuName, QStringLiteral("my 'list' 🎵"));
        // The list comes in rising id order, so the row added second stands at index 1.
        QVERIFY(menus.at(1)->songMenuId > menus.at(0)->songMenuId);

        auto renamed = std::make_shared<TQSongMenuModel>();
        // With the id of an existing row the save changes that row; the count stays at 2.
        renamed->songMenuId = menus.at(1)->songMenuId;
        renamed->songMenuName = QStringLiteral("renamed");
        QVERIFY(TQSongMenuDB::SaveSongMenuModel(renamed));
        menus = TQSongMenuDB::GetAllSongMenus();
        QCOMPARE(menus.size(), 2);
        QCOMPARE(menus.at(1)->songMenuName, QStringLiteral("renamed"));
        QVERIFY(!menus.at(1)->playlistId.isValid());

        // Ids beyond 32 bits come back whole.
        TQDBHelper::shared()->queue()->inDatabase([](TQDatabase &db) {
            QVERIFY(db.executeUpdate("insert into SongMenuDB (id, name) values(?, ?)",
                                     {qint64(6000000000LL), QStringLiteral("big")}));
            QVERIFY(TQSongMenuDB::isExistsDB(db, 6000000000LL));
            // This id is 1705032705, which fits in 32 bits and was never stored.
            QVERIFY(!TQSongMenuDB::isExistsDB(db, 6000000000LL - (qint64(1) << 32) + 1));
        });
        menus = TQSongMenuDB::GetAllSongMenus();
        // The planted id is the largest, so it comes last.
        QCOMPARE(menus.last()->songMenuId, 6000000000LL);
    }
};

CW_DB_TEST_MAIN(TestSearchHistoryDB)
#include "tst_searchhistorydb.moc"
