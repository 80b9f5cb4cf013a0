// The login type, web login and register windows in a real web engine against the local service:
// every form of a login page's result, the broken and the foreign ones, the platform list.
#include "EventLoopWait.h"
#include "MainThreadHold.h"
#include "TestHome.h"
#include "helper_WebFixture.h"

#include "WindowPointer.h"
#include "account/TQLoginPageContract.h"
#include "account/TQLoginTypeWC.h"
#include "account/TQLoginWebWC.h"
#include "account/TQMemberWC.h"
#include "account/TQRegisterWC.h"
#include "account/TQWebWindows.h"
#include "controls/web/YCookieStorage.h"
#include "controls/web/YUserContentController.h"
#include "controls/web/YWebView.h"
#include "controls/web/YWebViewConfiguration.h"
#include "foundation/TQUserManager.h"
#include "platform/NSNotificationCenter.h"
#include "platform/NSUserDefaults.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QNetworkCookie>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QWebEnginePage>

#include <memory>

namespace {

// init() stores this record before each row, so a test that expects no login compares the stored
// user with it and notices a change in its fields.
const QVariantMap kPrevious{{"coraWaveId", "prev-user"}, {"userName", "Previous"}, {"userIcon", ""}};

QString resultPage(const QString &origin, const QString &form, const QString &variant = {},
                   const QString &id = QStringLiteral("u1"))
{
    QUrlQuery q;
    q.addQueryItem("form", form);
    q.addQueryItem("id", id);
    q.addQueryItem("name", "Ann");
    if (!variant.isEmpty())
        q.addQueryItem("variant", variant);
    // Full encoding keeps an id such as "a&b" in one parameter, as "a%26b"; a bare ampersand would
    // end the value after "a".
    return origin + "user/loginResult.html?" + q.toString(QUrl::FullyEncoded);
}

// Keeps the lines the web windows log about their pages ("web page ...") while it lives, out of
// the test log; every other line goes on to the handler that was there before.
class PageLogLines
{
public:
    // Qt takes a plain function as message handler, so the collected lines and the former handler
    // are static. The list therefore outlives each object and has to be emptied here, or a second
    // use would count the first one's lines.
    PageLogLines()
    {
        lines().clear();
        previous() = qInstallMessageHandler(&handle);
    }
    // Only one object may live at a time: a second would record handle() as its own predecessor
    // and pass other messages round to itself without end.
    ~PageLogLines() { qInstallMessageHandler(previous()); }
    // A copy's destructor would put the former handler back while the original still expects to
    // collect.
    PageLogLines(const PageLogLines &) = delete;
    PageLogLines &operator=(const PageLogLines &) = delete;
    static QStringList &lines()
    {
        static QStringList all;
        return all;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (message.startsWith(QLatin1String("web page")))
            lines() << message;
        else if (previous())
            previous()(type, context, message);
    }
    static QtMessageHandler &previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
};

} // namespace

// Each row starts from the state init() sets, loads a page and judges it by three things: the
// collected "LoginSuccess" posts, the stored user and the window's visibility. Tests that expect a
// login wait for the post. Tests that expect none wait for pageRead instead, because the absence
// of a login can be checked only once the page is known to have been read.
class TestLoginWindows : public QObject
{
    Q_OBJECT
    LocalService service;
    QObject observer;
    QList<QVariantMap> logins; // "LoginSuccess" posts, by their user record
    std::unique_ptr<TQLoginWebWC> pagesWindow;

    QString base() const { return service.baseUrl(); }
    QString second() const { return service.secondOriginUrl(); }

    // Waits until the window has read the page at `url` (or any page when empty).
    static bool waitRead(QSignalSpy &reads, const QString &urlPrefix = {})
    {
        // The whole spy is searched, so a page read before this call counts too; a test that loads
        // a similar address twice must clear the spy in between. The comparison uses the encoded
        // form because expected paths contain escapes such as "%20", and a prefix is enough, so a
        // query may be left off.
        return cwtest::waitUntil([&] {
            for (const auto &args : std::as_const(reads))
                if (urlPrefix.isEmpty() || args.at(0).toUrl().toString(QUrl::FullyEncoded).startsWith(urlPrefix))
                    return true;
            return false;
        });
    }

private slots:
    // The service has to run before any data function is called, since some rows build their
    // addresses from its port. Qt Test calls this first and skips the tests if it fails.
    void initTestCase()
    {
        QVERIFY(webtest::startService(service));
        // This one registration serves all tests; init() empties the list, so a count of 1 means
        // one login within the current row.
        NSNotificationCenter::defaultCenter()->addObserver(&observer, "LoginSuccess", [this](const NSNotification &n) {
            logins.append(n.userInfo);
        });
    }
    // Destroys the window that the rows of brokenOrForeignPagesChangeNothing() share, before the
    // test object itself goes.
    void cleanupTestCase() { pagesWindow.reset(); }
    // Qt Test runs this before each data row, not just before each function. Rows can therefore
    // set faults, page switches or a user without undoing them.
    void init()
    {
        TQUserManager::shared()->saveUserInfo(kPrevious);
        logins.clear();
        service.clearFaults();
        service.withContext([](ServiceContext &ctx) { ctx.web = WebPageSwitches(); });
    }

    void logsInByEachForm_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("id");
        QTest::newRow("result element") << "A"
                                        << ""
                                        << "u1";
        QTest::newRow("hidden values") << "B"
                                       << ""
                                       << "u1";
        QTest::newRow("both forms, one login") << "both"
                                               << ""
                                               << "u1";
        // The stored id is compared through toString(), so this row asks for the digits "1234567"
        // whatever type the value was stored in.
        QTest::newRow("id as a number") << "A"
                                        << "numericId"
                                        << "1234567";
        QTest::newRow("value with an entity, as written") << "B"
                                                          << ""
                                                          << "a&b";
    }
    void logsInByEachForm()
    {
        QFETCH(QString, form);
        QFETCH(QString, variant);
        QFETCH(QString, id);
        TQLoginWebWC wc;
        wc.makeKeyAndOrderFront();
        // The spy exists before the load starts, so that the read of the result page is counted
        // along with the one of the empty page after it.
        QSignalSpy reads(&wc, &TQLoginPageWC::pageRead);
        wc.loadUrl(QUrl(resultPage(base(), form, variant, id)));
        CW_TRY_COMPARE(logins.size(), 1, 30000);
        // In form B the value is expected exactly as the page's markup writes it, with the entity
        // not decoded: "a&b" is stored as "a&amp;b". An id without an ampersand, such as "u1", is
        // the same either way.
        const QString storedId = form == "B" ? QString(id).replace("&", "&amp;") : id;
        const QVariantMap user = webtest::storedUser();
        QCOMPARE(user.value("coraWaveId").toString(), storedId);
        QCOMPARE(user.value("userName").toString(), QString("Ann"));
        QCOMPARE(user.value("userIcon").toString(), base() + "login/logo/avatar.png");
        // Only the three fields; the account's other fields are not kept.
        QCOMPARE(QStringList(user.keys()), (QStringList{"coraWaveId", "userIcon", "userName"}));
        // The post must carry the same record that was stored, so that an observer need not read
        // the store again.
        QCOMPARE(logins.first(), user);
        QVERIFY(wc.bHasLogin());
        QVERIFY(!wc.window()->isVisible());
        // The empty page after the login is read too and yields nothing more.
        CW_TRY_VERIFY(reads.size() >= 2, 30000);
        QCOMPARE(logins.size(), 1);
    }

    void brokenOrForeignPagesChangeNothing_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("finalUrl"); // the page the window reads last
        const QString b = QStringLiteral("http://127.0.0.1:%1/").arg(service.port());
        const QString s = service.secondOriginUrl();
        // A page that does not send the window on is also the last one read, so both columns get
        // the same address; only the jump row needs two different ones.
        const auto row = [](const char *name, const QString &url) { QTest::newRow(name) << url << url; };
        row("empty result element", resultPage(b, "A", "emptyRes"));
        row("result not JSON", resultPage(b, "A", "malformed"));
        row("result without a user", resultPage(b, "A", "noUser"));
        row("result with an empty id", resultPage(b, "A", "emptyId"));
        row("only two hidden values", resultPage(b, "B", "twoHidden"));
        row("three empty hidden values", resultPage(b, "B", "emptyHidden"));
        row("login form, no result yet", b + "user/loginInit.html");
        row("other origin, result element", resultPage(s, "A"));
        row("other origin, hidden values", resultPage(s, "B"));
        // The target has its own "?" and "&", so it is encoded as a whole; otherwise its id and
        // name would become parameters of the jump page. The row shows that the origin of the page
        // finally read decides, not that of the address asked for.
        QTest::newRow("service address sending on to another origin")
            << b + "user/loginJump.html?to=" + QString::fromLatin1(QUrl::toPercentEncoding(resultPage(s, "both")))
            << resultPage(s, "both");
    }
    // The rows share one window, as a user's window meets one page after another: none of them
    // logs in, and a web window of its own for each row would cost seconds.
    void brokenOrForeignPagesChangeNothing()
    {
        QFETCH(QString, url);
        QFETCH(QString, finalUrl);
        // The first row to run makes the window, so a single row started by itself works as well.
        if (!pagesWindow)
            pagesWindow = std::make_unique<TQLoginWebWC>();
        TQLoginWebWC &wc = *pagesWindow;
        wc.makeKeyAndOrderFront();
        QSignalSpy reads(&wc, &TQLoginPageWC::pageRead);
        wc.loadUrl(QUrl(url));
        // Waiting for the final address keeps the jump row from being judged on the page in
        // between.
        QVERIFY(waitRead(reads, finalUrl));
        QVERIFY(logins.isEmpty());
        QCOMPARE(webtest::storedUser(), kPrevious);
        // This also protects the rows that follow: a window that has logged somebody in takes no
        // second user, so they would pass without testing anything.
        QVERIFY(!wc.bHasLogin());
        QVERIFY(wc.window()->isVisible());
    }
    // Nothing listens at the service's address: the phone login page stays blank, and the log
    // names the page and why it failed, once.
    void pageThatCannotBeLoadedIsLogged()
    {
        // Listening without a port number lets the system pick a free one. The number is read
        // before close(), because a closed server reports port 0, and after it a connection to
        // that port is refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const QString nowhere = QStringLiteral("http://127.0.0.1:%1/").arg(probe.serverPort());
        probe.close();
        NSUserDefaults::standardUserDefaults()->setObject(nowhere, QStringLiteral("APIBaseURL"));
        // The guard also runs when a failed check returns early; without it the later tests would
        // go on asking the dead address.
        const auto back = qScopeGuard(
            [this] { NSUserDefaults::standardUserDefaults()->setObject(base(), QStringLiteral("APIBaseURL")); });
        // Declared before the window and so destroyed after it, which keeps lines logged while the
        // window is torn down out of the test log too.
        PageLogLines log;
        TQLoginTypeWC wc;
        wc.makeKeyAndOrderFront();
        QVERIFY(QTest::qWaitForWindowExposed(wc.window()));
        cwtest::clickCentre(wc.window()->findChild<QPushButton *>("phoneLogin"));
        auto *web = qobject_cast<TQLoginWebWC *>(wc.loginWebWC());
        QVERIFY(web);
        QSignalSpy loads(web->webView(), &QWebEngineView::loadFinished);
        CW_TRY_VERIFY(!loads.isEmpty(), 30000);
        QCOMPARE(loads.first().first().toBool(), false);
        QVERIFY(web->window()->isVisible());
        QCOMPARE(log.lines().size(), 1);
        const QString line = log.lines().first();
        qInfo("logged: %s", qPrintable(line));
        QVERIFY2(line.startsWith("web page could not be loaded: " + nowhere + "user/loginInit.html - "),
                 qPrintable(line));
        QVERIFY2(line.contains("CONNECTION_REFUSED"), qPrintable(line));
        // Closed, the window loads its empty page: nothing more is said about the failed one.
        web->close();
        // The second finished load is the empty page's; only after it does an unchanged line count
        // prove that closing logged nothing.
        CW_TRY_VERIFY(loads.size() >= 2, 30000);
        QCOMPARE(log.lines().size(), 1);
        wc.close();
    }

    void loginWindowTakesOnlyTheFirstUser()
    {
        TQLoginWebWC wc;
        wc.makeKeyAndOrderFront();
        QSignalSpy reads(&wc, &TQLoginPageWC::pageRead);
        wc.loadUrl(QUrl(resultPage(base(), "A", {}, "first")));
        CW_TRY_COMPARE(logins.size(), 1, 30000);
        // Both result pages begin with the address waited for below and differ only in the query,
        // so the first page's read must be dropped or the wait would end at once.
        reads.clear();
        // The first login hid the window, so it is shown again; that makes its visibility at the
        // end meaningful.
        wc.makeKeyAndOrderFront();
        wc.loadUrl(QUrl(resultPage(base(), "B", {}, "second")));
        QVERIFY(waitRead(reads, base() + "user/loginResult.html"));
        QCOMPARE(logins.size(), 1);
        QCOMPARE(webtest::storedUser().value("coraWaveId").toString(), QString("first"));
        QVERIFY(wc.window()->isVisible()); // nothing closed it this time
        wc.close();
    }

    // A login page that floods its bridge: 2,000 cookie messages, every other one of a wrong form
    // (null, a number, a list, a map, 100,000 characters without a pair), 2,000 calls of handlers
    // no login window has (named like a login, with a user as data), and 900 bridge messages of
    // its own making. Nothing logs anyone in or closes the window, only the cookie texts' pairs
    // are stored, the window keeps answering, and a login after it is taken as ever.
    void floodOfOddBridgeMessagesLogsNobodyIn()
    {
        // The cookie storage is shared by the whole program, and the exact comparison of names
        // below would fail on cookies left by earlier tests.
        YCookieStorage::sharedHTTPCookieStorage()->removeAllCookies();
        TQLoginWebWC wc;
        wc.makeKeyAndOrderFront();
        YUserContentController *controller = wc.webView()->theConfiguration()->userContentController();
        int messages = 0, calls = 0;
        // The context object for both connections. It is declared after the two counters and so
        // destroyed before them, which ends the connections while the captured integers still
        // exist.
        QObject counter;
        connect(controller, &YUserContentController::scriptMessageReceived, &counter, [&] { ++messages; });
        connect(controller, &YUserContentController::bridgeMessage, &counter, [&] { ++calls; });
        const auto cookieNames = [] {
            QSet<QString> names;
            for (const QNetworkCookie &c : YCookieStorage::sharedHTTPCookieStorage()->cookies())
                names.insert(QString::fromUtf8(c.name()));
            return names;
        };
        // Its last message is a cookie: the relay keeps the page's order, so all came before it.
        const cwtest::HoldFigures f = cwtest::measureHold([&] { wc.loadUrl(QUrl(base() + "user/loginFlood.html")); },
                                                          [&] { return cookieNames().contains("flood_end"); }, 60000);
        // Logged ahead of the checks, so the figures are there even when one of them fails.
        qInfo("login page flood: %d script messages and %d bridge calls reached the window; main thread held "
              "at most %.1f ms, %.1f ms of it its own (aim %.0f), peak memory growth %.1f MB",
              messages, calls, f.longestHoldMs, f.longestOwnHoldMs, cwtest::kHoldAimMs, f.peakGrowthMB);
        QVERIFY(f.done);
        // The page's cookie text at its start, 2,000 posts, 200 forged messages, the last cookie.
        QCOMPARE(messages, 1 + 2000 + 200 + 1);
        // The calls did reach the window, so the missing login below comes from their being
        // ignored and not from their getting lost.
        QCOMPARE(calls, 2000 + 200);
        QVERIFY(logins.isEmpty());
        QCOMPARE(webtest::storedUser(), kPrevious);
        QVERIFY(!wc.bHasLogin());
        QVERIFY(wc.window()->isVisible());
        // Only the even messages hold a proper pair, so the loop adds n0, n2 up to n1998: 1,000
        // names, 1,003 with these three. Cookies named like the fields of a user are stored as
        // cookies and log nobody in.
        QSet<QString> expected{"flood_end", "coraWaveId", "userName"};
        for (int i = 0; i < 2000; i += 2)
            expected.insert(QStringLiteral("n%1").arg(i));
        const QSet<QString> stored = cookieNames();
        // subtract() changes the set it is called on, hence the copies. Two differences instead of
        // one equality tell a surplus name from a missing one.
        QCOMPARE(QSet<QString>(stored).subtract(expected), QSet<QString>()); // nothing else
        QCOMPARE(QSet<QString>(expected).subtract(stored), QSet<QString>()); // none missing
        // Only the time the window's own work held the thread is bounded; the longest hold overall
        // is just logged.
        QVERIFY2(f.longestOwnHoldMs < cwtest::kHoldBoundMs, qPrintable(QString::number(f.longestOwnHoldMs)));

        wc.loadUrl(QUrl(resultPage(base(), "A", {}, "after-flood")));
        CW_TRY_COMPARE(logins.size(), 1, 30000);
        QCOMPARE(webtest::storedUser().value("coraWaveId").toString(), QString("after-flood"));
        QVERIFY(!wc.window()->isVisible());
    }

    void registerWindowLogsInOnce()
    {
        TQRegisterWC wc;
        // Showing the window already starts the load, so the spy has to come before it.
        QSignalSpy reads(&wc, &TQLoginPageWC::pageRead);
        wc.makeKeyAndOrderFront(); // loads the register page by itself
        QVERIFY(waitRead(reads, base() + "user/registerInit.html"));
        QVERIFY(logins.isEmpty());
        QVERIFY(!service.requests("user/registerInit.html").isEmpty());
        // The register page's result carries both forms.
        webtest::evaluate(wc.webView()->page(), "document.getElementById('phone').value='13912345678'; "
                                                "document.getElementById('f').submit();");
        CW_TRY_COMPARE(logins.size(), 1, 30000);
        // The service derives the id from the number typed in: "13912345678" gives
        // "cw-13912345678", which proves that the form's value made the whole trip.
        QCOMPARE(webtest::storedUser().value("coraWaveId").toString(), QString("cw-13912345678"));
        QVERIFY(!wc.window()->isVisible());
        CW_TRY_VERIFY(reads.size() >= 3, 30000); // the result page and the empty page after it
        QCOMPARE(logins.size(), 1);
    }

    void platformList_data()
    {
        QTest::addColumn<QString>("shape");
        // 0 stands for no fault; any other value is the HTTP status the service answers the list
        // request with.
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("logos");
        QTest::newRow("wechat moves to the top")
            << "normal" << 0 << QStringList{"wechat", "qq", "weibo"} << QStringList{"wechat", "qq", "weibo"};
        // The two entries named wechat have different logos. The last one keeps the weibo logo, so
        // the logo column shows which of them moved, which the names alone could not.
        QTest::newRow("only the first wechat moves")
            << "twoWechat" << 0 << QStringList{"wechat", "qq", "weibo", "wechat"}
            << QStringList{"wechat", "qq", "weibo", "weibo"};
        QTest::newRow("no wechat keeps the order")
            << "noWechat" << 0 << QStringList{"weibo", "qq"} << QStringList{"weibo", "qq"};
        QTest::newRow("empty list") << "empty" << 0 << QStringList{} << QStringList{};
        QTest::newRow("no list") << "missing" << 0 << QStringList{} << QStringList{};
        QTest::newRow("list not an array") << "notArray" << 0 << QStringList{} << QStringList{};
        QTest::newRow("request fails") << "normal" << 500 << QStringList{} << QStringList{};
    }
    void platformList()
    {
        QFETCH(QString, shape);
        QFETCH(int, status);
        QFETCH(QStringList, names);
        QFETCH(QStringList, logos);
        service.withContext([&](ServiceContext &ctx) { ctx.web.platforms = shape; });
        if (status)
            service.setFault("login/getLoginPlatforms/1/mac", ServiceFault::status(status));
        // Cleared before the window exists, so the single request counted at the end is this
        // window's own.
        service.clearRequests();
        TQLoginTypeWC wc;
        QSignalSpy reloaded(&wc, &TQLoginTypeWC::listReloaded);
        wc.makeKeyAndOrderFront();
        // The signal is awaited in the failing and malformed rows as well: the window must report
        // a reload even when it ends up with no rows.
        QVERIFY(reloaded.wait(20000));
        QStringList got, gotLogos;
        for (const QVariantMap &m : wc.arr()) {
            got << m.value("name").toString();
            // Reduces the logo's address to its file name up to the first dot, so a path ending in
            // "qq.png" gives "qq".
            gotLogos << QUrl(m.value("platformLogoUriForIOS").toString()).fileName().section('.', 0, 0);
        }
        QCOMPARE(got, names);
        QCOMPARE(gotLogos, logos);
        QCOMPARE(wc.listView()->numberOfRows(), int(names.size()));
        // A plain GET, without the envelope, user or device id.
        const QList<ServiceRequest> asked = service.requests("login/getLoginPlatforms/1/mac");
        // This holds for the row with status 500 too: a failed request is not repeated by the time
        // the reload is reported.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().method, QString("GET"));
        QVERIFY(asked.first().body.isEmpty());
        QVERIFY(asked.first().query.isEmpty());
        wc.close();
    }

    void choosingAPlatformOpensItsPage_data()
    {
        QTest::addColumn<QString>("shape");
        // An index into the list as shown, after wechat has moved up: in the normal shape 0 is
        // wechat and 1 is qq.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("path");
        QTest::newRow("wechat") << "normal" << 0 << "login/wechatDCLogin/v1/mac";
        QTest::newRow("another platform") << "normal" << 1 << "login/toLoginPage/qq";
        // The name is "a b/c?d#e". Unescaped, its slash would add a path segment, "?" would start
        // a query and "#" a fragment, so the service would see a different path.
        QTest::newRow("name encoded in the path") << "oddNames" << 1 << "login/toLoginPage/a%20b%2Fc%3Fd%23e";
    }
    void choosingAPlatformOpensItsPage()
    {
        QFETCH(QString, shape);
        QFETCH(int, row);
        QFETCH(QString, path);
        service.withContext([&](ServiceContext &ctx) { ctx.web.platforms = shape; });
        TQLoginTypeWC wc;
        QSignalSpy reloaded(&wc, &TQLoginTypeWC::listReloaded);
        wc.makeKeyAndOrderFront();
        QVERIFY(reloaded.wait(20000));
        // Called directly in place of a click: the answer is true, and opening the web window is
        // its side effect.
        QVERIFY(wc.shouldSelectRow(wc.listView(), row));
        auto *web = qobject_cast<TQLoginWebWC *>(wc.loginWebWC());
        QVERIFY(web);
        QVERIFY(web->window()->isVisible());
        QSignalSpy reads(web, &TQLoginPageWC::pageRead);
        QVERIFY(waitRead(reads, base() + path));
        // Closed and chosen again: the same web window, with the new page.
        web->close();
        // In the wechat row the second choice leads to the same address as the first, so an old
        // read would satisfy the wait below.
        reads.clear();
        QVERIFY(wc.shouldSelectRow(wc.listView(), 0));
        QCOMPARE(wc.loginWebWC(), static_cast<TQWebWindow *>(web));
        QVERIFY(web->window()->isVisible());
        QVERIFY(waitRead(reads, TQLoginTypeWC::pageUrlForPlatform(wc.arr().first().value("name").toString())));
        web->close();
        wc.close();
    }

    void loginThroughEachRoadClosesBothWindows_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("id");
        QTest::newRow("phone") << "phone"
                               << "cw-13800001111";
        QTest::newRow("wechat") << "wechat"
                                << "cw-wechat";
        QTest::newRow("platform") << "qq"
                                  << "cw-qq";
    }
    void loginThroughEachRoadClosesBothWindows()
    {
        QFETCH(QString, road);
        QFETCH(QString, id);
        TQLoginTypeWC wc;
        QSignalSpy reloaded(&wc, &TQLoginTypeWC::listReloaded);
        wc.makeKeyAndOrderFront();
        QVERIFY(reloaded.wait(20000));
        if (road == "phone") {
            wc.window()->findChild<QPushButton *>("phoneLogin")->click();
        } else {
            // The row is looked up by name because the shown order differs from the service's; qq
            // is found at 1 in the normal list.
            const int row = int(std::find_if(wc.arr().cbegin(), wc.arr().cend(),
                                             [&](const QVariantMap &m) { return m.value("name") == road; })
                                - wc.arr().cbegin());
            QVERIFY(wc.shouldSelectRow(wc.listView(), row));
        }
        auto *web = qobject_cast<TQLoginWebWC *>(wc.loginWebWC());
        QVERIFY(web);
        QSignalSpy reads(web, &TQLoginPageWC::pageRead);
        // The road's login page must have been read before the script runs, as the script needs
        // the form or the link in it.
        QVERIFY(waitRead(reads, base()));
        // The phone page is a form to fill in and submit, while the platform pages have a link to
        // follow.
        const QString act = road == "phone" ? "document.getElementById('phone').value='13800001111'; "
                                              "document.getElementById('f').submit();"
                                            : "document.querySelector('a.btn').click();";
        webtest::evaluate(web->webView()->page(), act);
        CW_TRY_COMPARE(logins.size(), 1, 30000);
        QCOMPARE(webtest::storedUser().value("coraWaveId").toString(), id);
        QVERIFY(!web->window()->isVisible());
        // The login happens in the web window, yet the window that opened it has to close as well.
        QVERIFY(!wc.window()->isVisible());
    }

    void registerWindowIsOneOfAKind()
    {
        TQLoginTypeWC wc;
        wc.makeKeyAndOrderFront();
        wc.registerUser();
        TQWebWindow *first = wc.registerVC();
        QVERIFY(first && first->window()->isVisible());
        wc.registerUser();
        QCOMPARE(wc.registerVC(), first);
        first->close();
        // Once closed, the register window is replaced by a new one, unlike the login web window,
        // which is kept and shown again.
        wc.registerUser();
        QVERIFY(wc.registerVC() != first);
        wc.registerVC()->close();
        wc.close();
    }

    void headerShowsTheChoices()
    {
        TQLoginTypeWC wc;
        wc.makeKeyAndOrderFront();
        QWidget *header = wc.window()->findChild<QWidget *>("loginTypeHeader");
        QVERIFY(header);
        QCOMPARE(header->height(), 330);
        // The list begins exactly where the header ends, so the two neither overlap nor leave a
        // gap.
        QCOMPARE(wc.listView()->geometry().top(), 330);
        QCOMPARE(wc.window()->findChild<QPushButton *>("phoneLogin")->geometry(), QRect(160, 190, 280, 60));
        QCOMPARE(wc.window()->findChild<QWidget *>("registerTile")->geometry(), QRect(540, 10, 50, 30));
        wc.close();
    }

    // The web windows come from their module, found through the program's library path (this
    // test is not beside it); where it is missing or is no module, nothing opens and the reason
    // names the module.
    void webWindowModuleLoading_data()
    {
        // An empty text means the search along the library path. "empty" needs no preparation, as
        // the temporary folder has nothing in it; "broken" gets a file under the module's name.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("loads");
        QTest::newRow("the build's module, by the library path") << "" << true;
        QTest::newRow("folder without it") << "empty" << false;
        QTest::newRow("a file that is no library") << "broken" << false;
    }
    void webWindowModuleLoading()
    {
        QFETCH(QString, folder);
        QFETCH(bool, loads);
        QTemporaryDir dir;
        if (folder == "broken") {
            // The file has the right name but text for content, so the search finds it and the
            // loading fails. Leaving the block closes it, which writes the text out before the
            // loader looks.
            QFile f(dir.filePath(TQWebWindows::moduleFileName()));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a library");
        }
        QString error;
        TQWebWindowFactory *factory = folder.isEmpty() ? TQWebWindows::loadFromLibraryPath(&error)
                                                       : TQWebWindows::loadFrom({dir.path()}, &error);
        QCOMPARE(factory != nullptr, loads);
        if (!loads) {
            QVERIFY2(error.contains(TQWebWindows::moduleFileName()), qPrintable(error));
            return;
        }
        // Loading by hand must give the same factory the program uses, not a second one.
        QCOMPARE(factory, TQWebWindows::factory());
        // qobject_cast compares meta objects by identity, so these checks also show that the test
        // and the module share one definition of each window class.
        QVERIFY(qobject_cast<TQLoginWebWC *>(factory->makeLoginWebWindow().get()));
        QVERIFY(qobject_cast<TQRegisterWC *>(factory->makeRegisterWindow().get()));
        QVERIFY(qobject_cast<TQMemberWC *>(factory->makeMemberWindow().get()));
    }
};

CW_WEB_TEST_MAIN(TestLoginWindows)
#include "tst_loginwindows.moc"
