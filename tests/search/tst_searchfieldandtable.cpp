// The table search popover and the search field control, against the local service.
#include "TestHome.h"
#include "helper_SearchFixture.h"

#include "db/TQSearchHistoryDB.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQMainViewController.h"
#include "platform/NSNotificationCenter.h"
#include "search/TQSearchAlbumVC.h"
#include "search/TQSearchMainViewController.h"
#include "search/idle/TQSearchField.h"
#include "search/idle/TQSearchPopoverVC.h"

#include <QPushButton>
#include <QTest>

class TestSearchFieldAndTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void hotWordsRowsAndChoices();
    void suggestionsAndTheirFailure();
    void fieldAnnouncesFocusAndEndOfEditing();

private:
    QStringList posted;
    LocalService service;
    SliceServer slices{nullptr};
};

void TestSearchFieldAndTable::initTestCase()
{
    QVERIFY(searchfixture::start(service, slices, nullptr));
    // A main page, so a choice that replaces it has one to replace.
    TQInterfaceSkipManager::shared()->insertAboverMainVC(std::make_shared<NSViewController>());
    for (const char *name : {"SearchNow", "MyControlDidBecomeFirstResponderNotification"})
        NSNotificationCenter::defaultCenter()->addObserver(this, QString::fromLatin1(name),
                                                           [this](const NSNotification &n) {
                                                               posted << n.name + QLatin1Char(':')
                                                                             + n.userInfo.value("word").toString();
                                                           });
}

void TestSearchFieldAndTable::init()
{
    QVERIFY(TQSearchHistoryDB::DeleteAllSearchHistory());
    TQInterfaceSkipManager::shared()->removeAllAboverVC();
    posted.clear();
    service.clearFaults();
}

void TestSearchFieldAndTable::hotWordsRowsAndChoices()
{
    TQSearchHistoryDB::SaveSearchHistory("old");
    TQSearchHistoryDB::SaveSearchHistory("new");
    TQSearchPopoverVC pop;
    pop.view()->resize(400, 600);
    pop.reloadPopView(QString());
    // The hot words from the service, the history from the database's thread.
    QTRY_COMPARE(pop.hotWordsArr().size(), 6);
    QTRY_COMPARE(pop.searchHis(), (QStringList{"new", "old"}));
    QVERIFY(pop.bHotWordsMode());
    // Header, grid, header, then one row per history word.
    QCOMPARE(pop.numberOfRowsInTableView(), 5);
    QCOMPARE(pop.indexSectionOfRow(0).item, -1);
    QCOMPARE(pop.indexSectionOfRow(1).item, 0);
    QVERIFY(pop.isRowASection(2));
    QCOMPARE(pop.indexSectionOfRow(4).item, 1);
    QCOMPARE(pop.indexSectionOfRow(4).section, 1);
    QCOMPARE(pop.heightOfRow(0), 50);
    QCOMPARE(pop.heightOfRow(3), 45);
    QVERIFY(pop.heightOfRow(1) > 30);
    QVERIFY(!pop.shouldSelectRow(0));
    QVERIFY(!pop.shouldSelectRow(1));

    // A history row replaces the main page.
    QVERIFY(pop.shouldSelectRow(3));
    QCOMPARE(posted, QStringList{"SearchNow:new"});
    auto *main = dynamic_cast<TQSearchMainViewController *>(TQInterfaceSkipManager::shared()->mainVcs().last().get());
    QVERIFY(main);
    QCOMPARE(main->searchAlbumVC()->sw(), QStringLiteral("new"));

    // A hot word goes to the front in memory, once in the table, and is pushed over the page.
    auto *grid = qobject_cast<TQSearchHotWordsCell *>(pop.viewForRow(1));
    QVERIFY(grid);
    grid->selectItem(0);
    QCOMPARE(pop.searchHis(), (QStringList{"巴赫", "new", "old"}));
    QCOMPARE(TQSearchHistoryDB::GetAllSearchHistory(), (QStringList{"巴赫", "new", "old"}));
    QCOMPARE(TQInterfaceSkipManager::shared()->upVcs().size(), 1);

    // "清空" leaves the header with its button; a delete button removes its word.
    pop.deleteAHistory("new");
    QCOMPARE(pop.searchHis(), (QStringList{"巴赫", "old"}));
    auto *header = qobject_cast<TQSearchHeaderView *>(pop.viewForRow(2));
    QVERIFY(header && header->actionBtn()->isVisibleTo(header));
    QTest::mouseClick(header->actionBtn(), Qt::LeftButton);
    QVERIFY(pop.searchHis().isEmpty());
    QVERIFY(TQSearchHistoryDB::GetAllSearchHistory().isEmpty());
    QCOMPARE(pop.numberOfRowsInTableView(), 3);
    QVERIFY(qobject_cast<TQSearchHeaderView *>(pop.viewForRow(2))->actionBtn()->isVisibleTo(pop.viewForRow(2)));
}

void TestSearchFieldAndTable::suggestionsAndTheirFailure()
{
    TQSearchPopoverVC pop;
    pop.reloadPopView("Blue");
    // Suggestion mode at once, before the reply. (The popover also reloads as the history it
    // reads on the database's thread comes in, so what is waited for is the suggestions.)
    QVERIFY(!pop.bHotWordsMode());
    QTRY_VERIFY(pop.suggets().contains("Blue Train"));
    QCOMPARE(pop.numberOfRowsInTableView(), pop.suggets().size());
    service.setFault("streaming/es/suggest", ServiceFault::status(500));
    pop.reloadPopView("Blue T");
    QTRY_VERIFY(pop.suggets().isEmpty());
}

void TestSearchFieldAndTable::fieldAnnouncesFocusAndEndOfEditing()
{
    struct Delegate : TQSearchFieldDelegate
    {
        int became = 0, ended = 0;
        void controlDidBecomeFirstResponder(const QString &, QObject *) override { ++became; }
        void searchFieldDidEndEditing(TQSearchField *) override { ++ended; }
    } delegate;
    QWidget window;
    auto *field = new TQSearchField(&window);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->clearFocus();
    posted.clear();
    // Without a delegate the notification still goes out.
    field->becomeFirstResponder();
    QCOMPARE(posted, QStringList{"MyControlDidBecomeFirstResponderNotification:"});
    field->clearFocus();
    field->setDelegate(&delegate);
    field->becomeFirstResponder();
    QCOMPARE(delegate.became, 1);
    QCOMPARE(posted.size(), 2);
    const int before = delegate.ended;
    QTest::keyClicks(field, "x");
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(delegate.ended, before + 1);
}

CW_TEST_MAIN(TestSearchFieldAndTable)
#include "tst_searchfieldandtable.moc"
