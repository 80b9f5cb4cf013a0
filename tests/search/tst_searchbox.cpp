// The search box of the title bar with its popover, against the local service: hot words,
// suggestions for the latest text only, history newest first, picking a word.
#include "TestHome.h"
#include "TraceCapture.h"
#include "helper_SearchFixture.h"

#include "db/TQSearchHistoryDB.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "search/TQSearchAlbumVC.h"
#include "search/TQSearchHistoryItem.h"
#include "search/TQSearchHotItem.h"
#include "search/TQSearchItem.h"
#include "search/TQSearchMainViewController.h"
#include "search/TQSearchNoneItem.h"
#include "search/TQSearchPopVC.h"
#include "window/TQMainTopView.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class TestSearchBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void clickShowsHotWordsAndTypingStaysInTheBox();
    void suggestionsOfTheLatestTextOnly_data();
    void suggestionsOfTheLatestTextOnly();
    void pickingWordsBuildsTheHistoryNewestFirst();
    void deletingAHistoryRow();
    void noSuggestionsShowsOneItemThatOpensNothing();
    void closesOnOutsideClickAndEscape();
    void returnOpensAPageWithoutHistory();

private:
    TQSearchPopVC *pop() const { return top->popOverVC(); }
    QStringList suggestKeywords() const;
    void openPopover();
    TQSearchMainViewController *topPage() const;

    LocalService service;
    SliceServer slices{nullptr};
    QStringList alerts;
    std::unique_ptr<QWidget> window;
    TQMainTopView *top = nullptr;
    QLineEdit *other = nullptr;
};

void TestSearchBox::initTestCase()
{
    QVERIFY(searchfixture::start(service, slices, &alerts));
    window = std::make_unique<QWidget>();
    window->resize(1192, 720);
    top = new TQMainTopView(window.get());
    top->setGeometry(0, 0, 1192, 48);
    other = new QLineEdit(window.get());
    other->setGeometry(600, 600, 200, 24);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void TestSearchBox::init()
{
    QVERIFY(TQSearchHistoryDB::DeleteAllSearchHistory());
    service.clearFaults();
    service.clearRequests();
    alerts.clear();
    top->searchBar()->clear();
}

void TestSearchBox::cleanup()
{
    pop()->hidePopover();
    TQInterfaceSkipManager::shared()->removeAllAboverVC();
}

QStringList TestSearchBox::suggestKeywords() const
{
    QStringList out;
    for (const QJsonObject &c : searchfixture::contents(service, "streaming/es/suggest"))
        out << c.value("keyword").toString();
    // Requests may reach the service in any order.
    out.sort();
    return out;
}

void TestSearchBox::openPopover()
{
    QTest::mouseClick(top->searchBar(), Qt::LeftButton);
    QTRY_VERIFY(pop()->isShown());
    QTRY_VERIFY(!pop()->isSearch() && pop()->tags().size() == 6);
    // The history is read on the database's thread as the popover shows.
    QTRY_COMPARE(pop()->historys(), TQSearchHistoryDB::GetAllSearchHistory());
}

TQSearchMainViewController *TestSearchBox::topPage() const
{
    const auto &up = TQInterfaceSkipManager::shared()->upVcs();
    return up.isEmpty() ? nullptr : dynamic_cast<TQSearchMainViewController *>(up.last().get());
}

void TestSearchBox::clickShowsHotWordsAndTypingStaysInTheBox()
{
    openPopover();
    // The first showing loads the popover, which asks once more.
    QTRY_COMPARE(service.requests("es/getHotKeywords").size(), 2);
    QWidget *frame = pop()->frameView();
    QCOMPARE(frame->window(), window.get());
    QCOMPARE(pop()->view()->size(), QSize(364, 340));
    QCOMPARE(frame->size(), QSize(366, 342));
    const QRect box(top->searchView()->mapTo(window.get(), QPoint()), top->searchView()->size());
    QVERIFY(frame->geometry().top() > box.bottom());
    QVERIFY(qAbs(frame->geometry().center().x() - box.center().x()) <= 1);
    QCOMPARE(pop()->numberOfItems(0), 6);
    QCOMPARE(qobject_cast<TQSearchHotItem *>(pop()->itemAt(0, 0))->tagsModel()->keyword, QStringLiteral("巴赫"));
    // Each tag is its word's width + 10 by 30.
    const auto *tag = pop()->itemAt(0, 1);
    QCOMPARE(tag->height(), 30);
    QCOMPARE(tag->width(), qMin(int(std::ceil(pop()->tags().at(1)->tagSize.width())) + 10, 300));

    // The keyboard stays in the box: keys go where the focus is, and that is the box.
    QCOMPARE(QApplication::focusWidget(), top->searchBar());
    QTest::keyClicks(QApplication::focusWidget(), "Blue");
    QCOMPARE(top->searchBar()->text(), QStringLiteral("Blue"));
    QVERIFY(pop()->isShown());
    QTRY_COMPARE(suggestKeywords(), (QStringList{"B", "Bl", "Blu", "Blue"}));
    QCOMPARE(searchfixture::contents(service, "streaming/es/suggest").last().value("size"), QJsonValue("10"));
    QTRY_VERIFY(pop()->isSearch() && pop()->suggets().contains("Blue Train"));
    QCOMPARE(pop()->numberOfSections(), 1);
    QCOMPARE(pop()->numberOfItems(0), pop()->suggets().size());
    QCOMPARE(qobject_cast<TQSearchItem *>(pop()->itemAt(0, 0))->searchText(), pop()->suggets().first());
}

void TestSearchBox::suggestionsOfTheLatestTextOnly_data()
{
    QTest::addColumn<bool>("thenClear");
    QTest::newRow("a longer text") << false;
    QTest::newRow("the box emptied") << true;
}

void TestSearchBox::suggestionsOfTheLatestTextOnly()
{
    QFETCH(bool, thenClear);
    openPopover();
    cwtest::TraceCapture log(true);
    // The first text's reply is held back until after the second text's.
    service.setFault("streaming/es/suggest", ServiceFault::delay(800));
    QTest::keyClicks(top->searchBar(), "B");
    QTRY_COMPARE(service.requests("streaming/es/suggest").size(), 1);
    service.clearFaults();
    if (thenClear)
        QTest::keyClick(top->searchBar(), Qt::Key_Backspace);
    else
        QTest::keyClicks(top->searchBar(), "x");
    // Both replies came (every suggestion reply is a trace line as it arrives).
    QTRY_COMPARE_WITH_TIMEOUT(log.count("\"suggest\""), thenClear ? 1 : 2, 5000);
    if (thenClear) {
        QVERIFY(!pop()->isSearch());
        QCOMPARE(pop()->numberOfSections(), 2);
    } else {
        QVERIFY(pop()->isSearch());
        // "Bx" has no suggestions; the held-back ones of "B" do not come back.
        QTRY_COMPARE(suggestKeywords(), (QStringList{"B", "Bx"}));
        QVERIFY(pop()->suggets().isEmpty());
        QVERIFY(qobject_cast<TQSearchNoneItem *>(pop()->itemAt(0, 0)));
    }
}

void TestSearchBox::pickingWordsBuildsTheHistoryNewestFirst()
{
    openPopover();
    QCOMPARE(pop()->numberOfItems(1), 0);
    // A hot word: saved, its result page pushed, the popover closed and the box let go.
    QTest::mouseClick(pop()->itemAt(0, 0), Qt::LeftButton);
    QVERIFY(!pop()->isShown());
    QVERIFY(!top->searchBar()->hasFocus());
    QVERIFY(topPage());
    QCOMPARE(topPage()->searchAlbumVC()->sw(), QStringLiteral("巴赫"));
    QCOMPARE(TQSearchHistoryDB::GetAllSearchHistory(), QStringList{"巴赫"});

    // A suggestion next: the new word heads the history at the next opening.
    openPopover();
    QTest::keyClicks(top->searchBar(), "Blue");
    QTRY_VERIFY(pop()->isSearch() && pop()->numberOfItems(0) > 0);
    const QString suggestion = qobject_cast<TQSearchItem *>(pop()->itemAt(0, 0))->searchText();
    QTest::mouseClick(pop()->itemAt(0, 0), Qt::LeftButton);
    QCOMPARE(TQInterfaceSkipManager::shared()->upVcs().size(), 2);
    QCOMPARE(topPage()->singleSongVC() != nullptr, true);

    top->searchBar()->clear();
    openPopover();
    QCOMPARE(pop()->historys(), (QStringList{suggestion, "巴赫"}));
    QCOMPARE(qobject_cast<TQSearchHistoryItem *>(pop()->itemAt(1, 0))->historyStr(), suggestion);

    // A word already there keeps its place.
    QTest::mouseClick(pop()->itemAt(1, 1), Qt::LeftButton);
    QCOMPARE(topPage()->searchAlbumVC()->sw(), QStringLiteral("巴赫"));
    QCOMPARE(TQSearchHistoryDB::GetAllSearchHistory(), (QStringList{suggestion, "巴赫"}));
    QCOMPARE(TQInterfaceSkipManager::shared()->upVcs().size(), 3);
}

void TestSearchBox::deletingAHistoryRow()
{
    for (const char *w : {"a", "b", "b ", "c"})
        TQSearchHistoryDB::SaveSearchHistory(QString::fromUtf8(w));
    openPopover();
    QCOMPARE(pop()->historys(), (QStringList{"c", "b ", "b", "a"}));
    auto *row = qobject_cast<TQSearchHistoryItem *>(pop()->itemAt(1, 2));
    QCOMPARE(row->historyStr(), QStringLiteral("b"));
    QTest::mouseClick(row->deleteButton(), Qt::LeftButton);
    QTRY_COMPARE(pop()->historys(), (QStringList{"c", "b ", "a"}));
    QCOMPARE(TQSearchHistoryDB::GetAllSearchHistory(), (QStringList{"c", "b ", "a"}));
    QCOMPARE(pop()->numberOfItems(1), 3);
    // The popover stays open, in the default mode, and nothing was opened.
    QVERIFY(pop()->isShown());
    QVERIFY(!pop()->isSearch());
    QVERIFY(TQInterfaceSkipManager::shared()->upVcs().isEmpty());
    QCOMPARE(QApplication::focusWidget(), top->searchBar());
}

void TestSearchBox::noSuggestionsShowsOneItemThatOpensNothing()
{
    openPopover();
    QTest::keyClicks(top->searchBar(), "zzqx");
    QTRY_VERIFY(pop()->isSearch() && suggestKeywords().size() == 4);
    QTRY_VERIFY(qobject_cast<TQSearchNoneItem *>(pop()->itemAt(0, 0)));
    QCOMPARE(pop()->numberOfItems(0), 1);
    QCOMPARE(pop()->itemAt(0, 0)->size(), QSize(338, 150));
    QTest::mouseClick(pop()->itemAt(0, 0), Qt::LeftButton);
    QVERIFY(pop()->isShown());
    QVERIFY(TQInterfaceSkipManager::shared()->upVcs().isEmpty());
    QVERIFY(TQSearchHistoryDB::GetAllSearchHistory().isEmpty());
}

void TestSearchBox::closesOnOutsideClickAndEscape()
{
    openPopover();
    // A click in the box keeps it; one elsewhere closes it.
    QTest::mouseClick(top->searchBar(), Qt::LeftButton);
    QVERIFY(pop()->isShown());
    QTest::mouseClick(other, Qt::LeftButton);
    QVERIFY(!pop()->isShown());
    openPopover();
    QTest::keyClick(top->searchBar(), Qt::Key_Escape);
    QVERIFY(!pop()->isShown());
    QVERIFY(!top->searchBar()->hasFocus());
}

void TestSearchBox::returnOpensAPageWithoutHistory()
{
    openPopover();
    QTest::keyClicks(top->searchBar(), " Lin ");
    QTest::keyClick(top->searchBar(), Qt::Key_Return);
    QVERIFY(topPage());
    // The word as typed, untrimmed.
    QCOMPARE(topPage()->searchAlbumVC()->sw(), QStringLiteral(" Lin "));
    QVERIFY(TQSearchHistoryDB::GetAllSearchHistory().isEmpty());
    QVERIFY(pop()->isShown());
}

CW_TEST_MAIN(TestSearchBox)
#include "tst_searchbox.moc"
