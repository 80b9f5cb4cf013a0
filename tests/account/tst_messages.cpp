// The message centre against the local service: message records (ids as numbers or texts), what a
// click opens per message type, deleting only once the service confirms, and late replies.
#include "NetworkWatch.h"
#include "TestHome.h"
#include "Toasts.h"

#include "LocalService.h"
#include "ServiceFault.h"
#include "account/TQNotiCell.h"
#include "account/TQNotiVC.h"
#include "account/TQNotiView.h"
#include "controls/TQButton.h"
#include "controls/TQPageRoutes.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQTool.h"
#include "foundation/TQUserManager.h"
#include "foundation/TQViewController.h"
#include "platform/NSUserDefaults.h"
#include "platform/TQProgressHUD.h"

#include <QDesktopServices>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QSignalSpy>

namespace {
// These two paths are used as keys in three places: the faults set on the service, the requests it
// recorded and the counts kept by NetworkWatch. A changed path must therefore be changed here and
// nowhere else in the tests.
const QString kFind = QStringLiteral("streaming/internal_message/find");
const QString kDelete = QStringLiteral("streaming/internal_message/delete");
// The order is the order of the rows for the default user. Tests use one number both as a table
// row and as an index here, so removeAt(1) gives the titles expected after row 1 was deleted. The
// last title is also the long one that rowHeights needs for wrapping.
const QStringList kAllTitles{"新专辑上架：Goldberg Variations", "本周推荐歌单「清晨的巴赫」已更新",
                             "Corawave 冬季活动开始了，点击查看活动详情",
                             "系统通知：会员服务条款已更新。新的条款自 2027 年 1 月 1 "
                             "日起生效，继续使用即表示您同意更新后的条款，详见设置中的法律条款。"};

// Text that does not parse, or is not an object, gives an empty object without any failure. A
// typing mistake in a data row would then look like the "nothing given" case.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}
} // namespace

// Stands in for the default browser.
class MessageBrowser : public QObject
{
    Q_OBJECT
public:
    // Addresses in the order they were opened. init() empties the list, so the counts in a test
    // start at zero.
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this slot by its name, given as the text "open" in initTestCase.
    // Renaming it or changing its single QUrl parameter still compiles, but the addresses would no
    // longer arrive.
    void open(const QUrl &url) { opened << url; }
};

// One service and one browser recorder serve the whole run, and init() puts both back before each
// test and each data row. The tests go from plain values (records, row heights, open actions) to
// whole panels made by openPanel(), where clicks are simulated and the rows are compared with what
// the service was sent.
class TestMessages : public QObject
{
    Q_OBJECT
    LocalService service;
    MessageBrowser browser;

    // The event goes straight to the widget and is handled before this returns, so callers may
    // check the effect on the next line. No release follows: a row has to react to the press
    // itself. The point (5, 5) is near the left top corner, away from the delete button at the
    // right.
    static void press(QWidget *w)
    {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    // Reads the panel's own list and not the cells on screen. Tests that care about the table as
    // well compare numberOfRows() separately.
    static QStringList titles(const TQNotiView *v)
    {
        QStringList out;
        for (const TQNotiFrameModelPtr &f : v->notiFrameArr())
            out << f->notiModel()->title;
        return out;
    }
    // Gives null when the row has no TQNotiCell. The callers use the result at once, so the rows
    // must have been loaded before.
    static TQNotiCell *cell(TQNotiView *v, int row)
    {
        return qobject_cast<TQNotiCell *>(v->notiTableView()->viewAtRow(row));
    }
    // The user id decides which list the service answers with; the default user has the four
    // messages of kAllTitles. Passing an empty text stands for nobody logged in.
    static void logIn(const QString &user = QStringLiteral("cw-0005678"))
    {
        TQUserManager::shared()->saveUserInfo(QVariantMap{{"coraWaveId", user}});
    }
    // A shown panel whose two lists (on loading, on showing) have both come.
    std::unique_ptr<TQNotiVC> openPanel(int rows = 4)
    {
        // Building the controller asks for one list and showing it asks for another. Returning
        // after the first would let the second arrive in the middle of a test, replacing the rows
        // and raising the request count there.
        auto vc = std::make_unique<TQNotiVC>();
        vc->view()->resize(1000, 700);
        TQNotiView *v = vc->notiView();
        // The QTRY and QCOMPARE macros leave a function with a plain return, which would not
        // compile in one that returns a pointer, hence the lambdas. A failed check therefore ends
        // just the lambda; it is recorded as a failure while openPanel itself runs on.
        [&] { QTRY_COMPARE(v->notiFrameArr().size(), rows); }();
        const TQNotiFrameModel *first = v->notiFrameArr().first().get();
        vc->showNotiView();
        // Both lists have the same number of rows, so the count cannot tell them apart. A new
        // frame object at the front can. The old pointer is only compared and not dereferenced,
        // because its frame may be gone by now.
        [&] { QTRY_VERIFY(!v->notiFrameArr().isEmpty() && v->notiFrameArr().first().get() != first); }();
        [&] { QCOMPARE(v->notiFrameArr().size(), rows); }();
        return vc;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(service.start(0));
        // Must be set before the first panel exists, since a TQNotiVC sends its list request as
        // soon as it is built.
        NSUserDefaults::standardUserDefaults()->setObject(service.baseUrl(), QStringLiteral("APIBaseURL"));
        // Both web schemes go to the recorder, so no click in these tests starts a real browser.
        QDesktopServices::setUrlHandler("http", &browser, "open");
        QDesktopServices::setUrlHandler("https", &browser, "open");
    }
    void cleanupTestCase()
    {
        // The handlers refer to the browser member, so they are taken off before the test object
        // is destroyed.
        QDesktopServices::unsetUrlHandler("http");
        QDesktopServices::unsetUrlHandler("https");
    }
    void init()
    {
        // Confirmed deletes change the list the service holds, and openPanel expects four rows by
        // default. Without the reset a deleting test would break the ones that run after it.
        service.resetState();
        service.clearFaults();
        service.clearRequests();
        browser.opened.clear();
        // listShapes and panel log in as somebody else or nobody, so the default user is set again
        // each time.
        logIn();
    }
    void cleanup()
    {
        // Qt Test runs cleanup after a failed test too, so a page pushed by clickingMessages does
        // not stay on the shared stack when that test stops early.
        TQInterfaceSkipManager::shared()->removeAllAboverVC();
        // The route set in clickingMessages captures local variables by reference. Left in place,
        // it would refer to variables that no longer exist once the test has returned.
        TQPageRoutes::shared().songListPage = {};
    }

    // An id is checked in two forms: the text kept in the record and the number a delete would
    // send. The 64-bit row uses 9007199254740993, which is 2^53 + 1: read through a double it
    // would become 9007199254740992 and name another message.
    void messageRecord_data()
    {
        QTest::addColumn<QJsonObject>("dict");
        QTest::addColumn<QString>("messageId");
        QTest::addColumn<qint64>("contentId");
        QTest::addColumn<QString>("title");
        QTest::addColumn<qint64>("deleteId"); // -1: no number to send
        // 5000000001 is above 2147483647, so it also shows that contentId is not cut to 32 bits.
        QTest::newRow("ids as numbers") << json(
            R"({"messageId": 2000000001, "contentId": 5000000001, "title": "a", "contentType": "album"})")
                                        << "2000000001" << qint64(5000000001) << "a" << qint64(2000000001);
        // The contentId has a space on each side and still has to be read as 6000000001.
        QTest::newRow("ids as texts") << json(
            R"({"messageId": "2000000002", "contentId": " 6000000001 ", "title": "b"})")
                                      << "2000000002" << qint64(6000000001) << "b" << qint64(2000000002);
        // Past a double's exact range: the id stays whole.
        QTest::newRow("64-bit id") << json(R"({"messageId": 9007199254740993, "contentId": 9007199254740993})")
                                   << "9007199254740993" << qint64(9007199254740993) << "" << qint64(9007199254740993);
        // An empty record is a valid one: empty texts, a contentId of 0 and no number to delete
        // by.
        QTest::newRow("nothing given") << QJsonObject() << "" << qint64(0) << "" << qint64(-1);
        // "m-17" is kept as text although it yields no number. The numeric title 5 gives an empty
        // title and not "5", and an unreadable contentId falls back to 0.
        QTest::newRow("wrong types, other keys")
            << json(R"({"messageId": "m-17", "contentId": "x", "title": 5, "isRead": true})") << "m-17" << qint64(0)
            << "" << qint64(-1);
    }
    void messageRecord()
    {
        QFETCH(QJsonObject, dict);
        QFETCH(QString, messageId);
        QFETCH(qint64, contentId);
        QFETCH(QString, title);
        QFETCH(qint64, deleteId);
        const TQNotiModelPtr m = TQNotiModel::NotiModelWithDict(dict);
        QCOMPARE(m->messageId, messageId);
        QCOMPARE(m->contentId, contentId);
        QCOMPARE(m->title, title);
        // messageNumber() returns an optional; -1 takes the place of "no value" so that one column
        // can describe both outcomes.
        QCOMPARE(m->messageNumber().value_or(-1), deleteId);
    }

    void recordLists()
    {
        // The 7 in the middle is no object. It is left out instead of becoming an empty record,
        // and the two others keep their order.
        const QJsonArray array = QJsonDocument::fromJson(R"([{"title": "one"}, 7, {"title": "two"}])").array();
        const QList<TQNotiModelPtr> list = TQNotiModel::NotiModelsWithDict(array);
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0)->title, QString("one"));
        QCOMPARE(list.at(1)->title, QString("two"));
        // Anything but an array gives an empty list. The object on the next line is not taken as a
        // list of one message.
        QVERIFY(TQNotiModel::NotiModelsWithDict(QJsonValue()).isEmpty());
        QVERIFY(TQNotiModel::NotiModelsWithDict(QJsonObject{{"title", "x"}}).isEmpty());
    }

    void rowHeights()
    {
        // A null QString builds a record without a title key, while an empty but non-null text
        // would put the key in. The height is measured on the frame model alone, without a table
        // or a panel.
        const auto height = [](const QString &title) {
            TQNotiFrameModel f;
            f.setNotiModel(
                TQNotiModel::NotiModelWithDict(title.isNull() ? QJsonObject() : QJsonObject{{"title", title}}));
            return f.cellH();
        };
        // With no title the row is 32 high, the base from which the following bounds are counted.
        QCOMPARE(height(QString()), 32.0);
        const double oneLine = height("短标题");
        // One line must add something to the base, but less than 40: the height lies between 32
        // and 72.
        QVERIFY(oneLine > 32 && oneLine < 32 + 40);
        // Wrapped at 390: a long title's row grows by its extra lines.
        QVERIFY(height(kAllTitles.last()) > oneLine + 10);
    }

    // The url column holds the full address, or a path starting with "/" that openActions joins to
    // the web site address. An empty url means that no address is expected.
    void openActions_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("content");
        QTest::addColumn<qint64>("contentId");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("url"); // after the web site address when it starts with "/"
        QTest::addColumn<qint64>("songMenuId");
        using A = TQNotiView::OpenAction;
        // The address is built from contentId alone; the content is empty here.
        QTest::newRow("album: its page on the web site")
            << "album"
            << "" << qint64(1234) << int(A::WebPage) << "/page/album.html?id=1234" << qint64(0);
        // The content holds a valid web address on purpose: for this type it is ignored, and
        // contentId comes back as songMenuId.
        QTest::newRow("musiclist: the song-list page")
            << "musiclist"
            << "http://127.0.0.1/x" << qint64(6000000001) << int(A::SongList) << "" << qint64(6000000001);
        QTest::newRow("other: http address")
            << "other"
            << "http://127.0.0.1:18080/web/page/winter.html" << qint64(0) << int(A::WebPage)
            << "http://127.0.0.1:18080/web/page/winter.html" << qint64(0);
        QTest::newRow("other: https address")
            << "other"
            << "https://127.0.0.1/a?b=1" << qint64(0) << int(A::WebPage) << "https://127.0.0.1/a?b=1" << qint64(0);
        QTest::newRow("other without http") << "other"
                                            << "详见设置" << qint64(0) << int(A::Nothing) << "" << qint64(0);
        // Holds "http" but is no web address: never handed to the system.
        QTest::newRow("other: file address")
            << "other"
            << "file:///etc/passwd?http" << qint64(0) << int(A::Nothing) << "" << qint64(0);
        QTest::newRow("other: script") << "other"
                                       << "javascript:alert('http')" << qint64(0) << int(A::Nothing) << "" << qint64(0);
        // The scheme is right but nothing follows it, so checking the beginning of the text would
        // not be enough.
        QTest::newRow("other: no host") << "other"
                                        << "http://" << qint64(0) << int(A::Nothing) << "" << qint64(0);
        // Both the address and the id would be usable. The type is what decides, so an unknown or
        // missing one opens nothing.
        QTest::newRow("unknown type") << "video"
                                      << "http://127.0.0.1/v" << qint64(5) << int(A::Nothing) << "" << qint64(0);
        QTest::newRow("no type") << ""
                                 << "http://127.0.0.1/v" << qint64(5) << int(A::Nothing) << "" << qint64(0);
    }
    void openActions()
    {
        QFETCH(QString, type);
        QFETCH(QString, content);
        QFETCH(qint64, contentId);
        QFETCH(int, kind);
        QFETCH(QString, url);
        QFETCH(qint64, songMenuId);
        TQNotiModel m;
        m.contentType = type;
        m.content = content;
        m.contentId = contentId;
        // This asks only for the decision, as a value; clickingMessages checks what a click on a
        // row really opens.
        const TQNotiView::OpenAction a = TQNotiView::openActionFor(m);
        QCOMPARE(int(a.kind), kind);
        // webSiteURL() is joined as an address ending in a slash, so the leading one is dropped:
        // "/page/album.html?id=1234" becomes the site address followed by
        // "page/album.html?id=1234".
        const QString expected = url.startsWith('/') ? TQAppConfig::webSiteURL() + url.mid(1) : url;
        QCOMPARE(a.url.toString(), expected);
        QCOMPARE(a.songMenuId, songMenuId);
    }

    // Clicks on the rows as the service lists them: the album page in the browser, the song-list
    // page pushed over the pages, nothing for a notice; the panel stays open.
    void clickingMessages()
    {
        QList<qint64> songLists;
        NSViewControllerPtr pushed;
        // The route records the id and hands back a bare controller. The pointer is kept in pushed
        // so that the page on top of the stack can be compared with this very object.
        TQPageRoutes::shared().songListPage = [&](qint64 id) {
            songLists << id;
            pushed = std::make_shared<TQViewController>();
            return pushed;
        };
        auto vc = openPanel();
        TQNotiView *v = vc->notiView();
        QCOMPARE(titles(v), kAllTitles);
        press(cell(v, 0));
        QCOMPARE(browser.opened, QList<QUrl>{QUrl(TQAppConfig::webSiteURL() + "page/album.html?id=5000000001")});
        QCOMPARE(browser.opened.first().scheme(), QString("http"));
        press(cell(v, 1));
        QCOMPARE(songLists, QList<qint64>{6000000001});
        QCOMPARE(TQInterfaceSkipManager::shared()->upVcs().last(), pushed);
        press(cell(v, 2));
        // Two in all: one from the album and one from this row. The song-list click in between
        // opened no address.
        QCOMPARE(browser.opened.size(), 2);
        QCOMPARE(browser.opened.last(), QUrl("http://127.0.0.1:18080/web/page/winter.html"));
        press(cell(v, 3));
        // Still two, so the notice opened nothing.
        QCOMPARE(browser.opened.size(), 2);
        QVERIFY(!vc->isHidden());
        QVERIFY(!vc->view()->isHidden());
        QCOMPARE(v->notiFrameArr().size(), 4);
    }

    void panel()
    {
        logIn(QString());
        TQNotiVC vc;
        vc.view()->resize(1000, 700);
        // Built hidden; the list is asked for at once, logged in or not.
        QVERIFY(vc.isHidden());
        // Exactly one request before the panel is shown, and that with an empty user id.
        QTRY_COMPARE(service.requests(kFind).size(), 1);
        TQNotiView *v = vc.notiView();
        logIn();
        vc.showNotiView();
        QVERIFY(!vc.isHidden());
        QTRY_COMPARE(v->notiFrameArr().size(), 4);
        // Along the right edge, full height; the list below the header, 32 in.
        QTRY_COMPARE(v->geometry(), QRect(1000 - TQNotiView::kWidth, 0, TQNotiView::kWidth, 700));
        // The header takes 80 of the 700 pixels, which leaves 620 for the list.
        QCOMPARE(v->notiTableView()->geometry(), QRect(32, 80, TQNotiView::kWidth - 32, 700 - 80));
        // One list was asked for by building and one by showing; being logged out at first added
        // none.
        QCOMPARE(service.requests(kFind).size(), 2);
        // Rows as tall as their measured titles, the delete button at the right.
        TQTableView *table = v->notiTableView();
        // The measured height is a double while a row's rectangle has whole pixels, so the value
        // is rounded before comparing.
        for (int row = 0; row < 4; ++row)
            QCOMPARE(table->rectOfRow(row).height(), qRound(v->notiFrameArr().at(row)->cellH()));
        TQNotiCell *first = cell(v, 0);
        QCOMPARE(first->notiText()->stringValue(), kAllTitles.first());
        // The button is 20 wide and starts 40 before the right edge, which leaves a margin of 20.
        // Vertically it sits in the middle of the row.
        QCOMPARE(first->deleteButton()->geometry(), QRect(first->width() - 40, (first->height() - 20) / 2, 20, 20));
        // The close button only hides; the rows stay.
        v->closeButton()->click();
        QVERIFY(vc.isHidden());
        QVERIFY(vc.view()->isHidden());
        QCOMPARE(v->notiFrameArr().size(), 4);
        // The count is still two: closing the panel asks for nothing.
        QCOMPARE(service.requests(kFind).size(), 2);
    }

    void listShapes_data()
    {
        // The user picks the shape of the answer. The first three all count as a list without
        // messages and must empty the table; only a failed request may leave the old rows.
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<int>("rows");
        QTest::newRow("empty list") << "cw-nomessages" << false << 0;
        QTest::newRow("no content") << "cw-nocontent" << false << 0;
        QTest::newRow("content without list") << "cw-nolist" << false << 0;
        // A failed request keeps the rows shown.
        QTest::newRow("request fails") << "cw-0005678" << true << 4;
    }
    void listShapes()
    {
        QFETCH(QString, user);
        QFETCH(bool, fails);
        QFETCH(int, rows);
        // The panel first gets its four rows as the default user. The next list, asked for as
        // another user or failing, therefore has rows to remove or to keep.
        auto vc = openPanel();
        logIn(user);
        if (fails)
            service.setFault(kFind, ServiceFault::status(500));
        service.clearRequests();
        // Created before the panel is shown again, so it counts the reply to this request and not
        // the two from openPanel.
        cwtest::NetworkWatch net;
        vc->hideNotiView();
        vc->showNotiView();
        // Needed above all for the failing row: four rows are there from the start, so the
        // comparison below would pass before the failure had even arrived.
        QVERIFY(net.waitDelivered(kFind));
        QTRY_COMPARE(vc->notiView()->notiFrameArr().size(), rows);
        QCOMPARE(vc->notiView()->notiTableView()->numberOfRows(), rows);
        // Loading is silent: neither an empty list nor a failed request shows a toast.
        QVERIFY(cwtest::toastTexts(vc->notiView()).isEmpty());
    }

    void deleting_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("fault"); // "": none, "refuse", "fail", "drop"
        QTest::addColumn<qint64>("sent");
        QTest::addColumn<QString>("toast"); // "": deleted
        QTest::newRow("confirmed (text id sent as a number)") << 1 << "" << qint64(2000000002) << "";
        QTest::newRow("confirmed (number id)") << 0 << "" << qint64(2000000001) << "";
        // No fault is set here. The service itself refuses to delete this message, and its own
        // reason has to reach the toast; the rows below have no such text and get the general one.
        QTest::newRow("refused with a reason") << 3 << "" << qint64(2000000004) << "系统消息不能删除";
        QTest::newRow("refused without a reason") << 1 << "refuse" << qint64(2000000002) << "删除失败";
        QTest::newRow("request fails") << 1 << "fail" << qint64(2000000002) << "删除失败";
        QTest::newRow("no answer") << 1 << "drop" << qint64(2000000002) << "删除失败";
    }
    void deleting()
    {
        QFETCH(int, row);
        QFETCH(QString, fault);
        QFETCH(qint64, sent);
        QFETCH(QString, toast);
        auto vc = openPanel();
        TQNotiView *v = vc->notiView();
        if (fault == "refuse")
            service.setFault(kDelete, ServiceFault::code("500"));
        else if (fault == "fail")
            service.setFault(kDelete, ServiceFault::status(500));
        else if (fault == "drop")
            service.setFault(kDelete, ServiceFault::dropConnection());
        // Connected before the click, so the signal cannot be missed.
        QSignalSpy finished(v, &TQNotiView::deleteFinished);
        cell(v, row)->deleteButton()->click();
        // Until the service answers, the row stays.
        QCOMPARE(titles(v), kAllTitles);
        QVERIFY(finished.wait(10000));
        // A dropped connection may be tried again by the transport; nothing else is sent twice.
        const qsizetype sends = service.requests(kDelete).size();
        QVERIFY2(sends == 1 || (fault == "drop" && sends == 2), qPrintable(QString::number(sends)));
        // Compared as a JSON number: the text "2000000002" would fail here, even though the record
        // holds its id as text.
        QCOMPARE(service.requests(kDelete).first().content().value("messageId"), QJsonValue(sent));
        QStringList expected = kAllTitles;
        if (toast.isEmpty()) {
            expected.removeAt(row);
            // The second argument of deleteFinished tells whether the message was deleted.
            QCOMPARE(finished.first().at(1).toBool(), true);
            QVERIFY(cwtest::toastTexts(v).isEmpty());
        } else {
            QCOMPARE(finished.first().at(1).toBool(), false);
            QTRY_COMPARE(cwtest::toastTexts(v), QStringList{toast});
        }
        QCOMPARE(titles(v), expected);
        QCOMPARE(v->notiTableView()->numberOfRows(), expected.size());
        // What the next load shows agrees (an answer that never came changed nothing there).
        if (fault.isEmpty() || fault == "drop") {
            // openPanel caused two list requests and showing again makes the third, so the wait
            // for 3 makes sure the list compared below was asked for after the delete.
            service.clearFaults();
            vc->showNotiView();
            QTRY_COMPARE(service.requests(kFind).size(), 3);
            QTRY_COMPARE(titles(v), expected);
        }
    }

    // A slow answer: the row waits for it, and a second press meanwhile sends nothing more.
    void rowWaitsForTheService()
    {
        auto vc = openPanel();
        TQNotiView *v = vc->notiView();
        service.setFault(kDelete, ServiceFault::delay(300));
        QSignalSpy finished(v, &TQNotiView::deleteFinished);
        cwtest::NetworkWatch net;
        // No events are handled between the two clicks, so the second one surely meets a delete
        // still under way. The delay of 300 ms leaves time to check the rows before the answer.
        cell(v, 2)->deleteButton()->click();
        cell(v, 2)->deleteButton()->click();
        QCOMPARE(net.sent(kDelete), 1);
        QCOMPARE(titles(v), kAllTitles);
        QVERIFY(finished.wait(10000));
        QCOMPARE(titles(v), (QStringList{kAllTitles[0], kAllTitles[1], kAllTitles[3]}));
        // Counted again after the answer, in case the second press had merely been held back until
        // then.
        QCOMPARE(net.sent(kDelete), 1);
        QCOMPARE(service.requests(kDelete).size(), 1);
        // Row indexes follow the list again: the new third row deletes the notice.
        QCOMPARE(cell(v, 2)->index(), 2);
    }

    void deletingTheLastMessage()
    {
        auto vc = openPanel();
        TQNotiView *v = vc->notiView();
        // Only the panel's list is cut to one row; the service still holds four messages. The
        // empty list below therefore comes from removing the row and not from loading again.
        v->setNotiFrameArr({v->notiFrameArr().first()});
        QSignalSpy finished(v, &TQNotiView::deleteFinished);
        cell(v, 0)->deleteButton()->click();
        QVERIFY(finished.wait(10000));
        QVERIFY(v->notiFrameArr().isEmpty());
        QCOMPARE(v->notiTableView()->numberOfRows(), 0);
    }

    // A message id that is no number cannot be sent: nothing goes out, the row stays.
    void unreadableIdIsNotSent()
    {
        // A bare view without its controller, given its rows by hand.
        TQNotiView v;
        auto frame = std::make_shared<TQNotiFrameModel>();
        frame->setNotiModel(TQNotiModel::NotiModelWithDict(QJsonObject{{"messageId", "m-17"}, {"title", "t"}}));
        v.setNotiFrameArr({frame});
        QSignalSpy finished(&v, &TQNotiView::deleteFinished);
        cwtest::NetworkWatch net;
        v.deleteNoti(0);
        QCOMPARE(net.sent(kDelete), 0);
        // Checked without waiting: when there is nothing to send, the signal is emitted before
        // deleteNoti returns.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(v.notiFrameArr().size(), 1);
        QTRY_COMPARE(cwtest::toastTexts(&v), QStringList{"删除失败"});
        // The wait for the toast has let events run, so a request that was merely put off would
        // show up in this second count.
        QCOMPARE(net.sent(kDelete), 0);
    }

    // A list that left the service before a confirmed delete does not bring the message back.
    void listFromBeforeADeleteKeepsItOut()
    {
        auto vc = openPanel();
        TQNotiView *v = vc->notiView();
        service.clearRequests();
        cwtest::NetworkWatch net;
        service.setFault(kFind, ServiceFault::delay(400));
        vc->hideNotiView();
        vc->showNotiView();
        // The list request must have reached the service before the faults are cleared and the
        // delete goes out. Otherwise it could be answered without the delay, or with a list that
        // already lacks the message.
        QTRY_COMPARE(service.requests(kFind).size(), 1);
        service.clearFaults();
        QSignalSpy finished(v, &TQNotiView::deleteFinished);
        cell(v, 0)->deleteButton()->click();
        QVERIFY(finished.wait(10000));
        const QStringList rest = kAllTitles.mid(1);
        QCOMPARE(titles(v), rest);
        // The late list still holds the message; it stays out.
        QVERIFY(net.waitDelivered(kFind));
        QCOMPARE(titles(v), rest);
        // A list asked for after the delete shows what the service has.
        vc->showNotiView();
        // The watch counts from its creation, so the late list was the first delivery and this one
        // is the second.
        QVERIFY(net.waitDelivered(kFind, 2));
        QCOMPARE(service.requests(kFind).size(), 2);
        QCOMPARE(titles(v), rest);
    }

    // Replies for a panel already gone are dropped.
    void latePanelRepliesAreDropped()
    {
        auto vc = openPanel();
        service.clearRequests();
        service.setFault(kFind, ServiceFault::delay(200));
        service.setFault(kDelete, ServiceFault::delay(200));
        cwtest::NetworkWatch net;
        vc->showNotiView();
        cell(vc->notiView(), 0)->deleteButton()->click();
        // Both requests must be at the service before the panel goes, or there would be no late
        // replies to test.
        QTRY_COMPARE(service.requests(kDelete).size(), 1);
        QCOMPARE(service.requests(kFind).size(), 1);
        // Destroys the panel while its list and its delete are unanswered. The waits below let
        // events run, so a reply still reaching for the panel would do so there.
        vc.reset();
        QVERIFY(net.waitDelivered(kFind));
        QVERIFY(net.waitDelivered(kDelete));
        // The service did delete it; a new panel shows the rest.
        service.clearFaults();
        openPanel(3);
    }
};

CW_TEST_MAIN(TestMessages)
#include "tst_messages.moc"
