// The member window and its script bridge in a real web engine against the local service's member
// page, which records to the service what reached it; and the same page served from another origin.
#include "EventLoopWait.h"
#include "TestHome.h"
#include "helper_WebFixture.h"

#include "account/TQMemberWC.h"
#include "controls/web/YCookieStorage.h"
#include "controls/web/YUserContentController.h"
#include "controls/web/YWebJSBridge.h"
#include "controls/web/YWebView.h"
#include "controls/web/YWebViewConfiguration.h"
#include "foundation/TQUserManager.h"
#include "platform/NSNotificationCenter.h"

#include <QApplication>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>

class TestMemberWindow : public QObject
{
    Q_OBJECT
    LocalService service;
    QObject observer;
    QList<QVariantMap> payResults;

    QString host(const QString &origin) const { return QUrl(origin).authority(); }

    // A record of the page made after everything sent to it before this call has been handled.
    void probe(TQMemberWC &wc)
    {
        const int before = int(webtest::memberRecords(service, "probe").size());
        webtest::evaluate(wc.webView()->page(),
                          "var x = new XMLHttpRequest(); x.open('POST', '/streaming_pc/members_area/record/v1/mac', "
                          "false);"
                          "x.setRequestHeader('Content-Type', 'application/json'); x.send('{\"event\":\"probe\"}'); 1");
        CW_TRY_COMPARE(int(webtest::memberRecords(service, "probe").size()), before + 1, 20000);
    }
    static bool hasCookie(const QByteArray &name)
    {
        for (const QNetworkCookie &c : YCookieStorage::sharedHTTPCookieStorage()->cookies())
            if (c.name() == name)
                return true;
        return false;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(webtest::startService(service));
        NSNotificationCenter::defaultCenter()->addObserver(&observer, "PayResult", [this](const NSNotification &n) {
            payResults.append(n.userInfo);
        });
    }
    void init()
    {
        TQUserManager::shared()->saveUserInfo(QVariantMap{{"coraWaveId", "u-member"}, {"userName", "Member"}});
        payResults.clear();
        service.clearRequests();
        service.withContext([](ServiceContext &ctx) { ctx.web = WebPageSwitches(); });
        // Cookies do not tell ports apart: what one case's foreign page set is the next one's.
        QWebEngineProfile::defaultProfile()->cookieStore()->deleteAllCookies();
        YCookieStorage::sharedHTTPCookieStorage()->removeAllCookies();
    }

    void pageGetsTheStoredIdOnce_data()
    {
        QTest::addColumn<QVariantMap>("user");
        QTest::addColumn<QString>("id");
        QTest::newRow("logged in") << QVariantMap{{"coraWaveId", "u-member"}} << "u-member";
        QTest::newRow("nobody stored") << QVariantMap{} << "";
    }
    void pageGetsTheStoredIdOnce()
    {
        QFETCH(QVariantMap, user);
        QFETCH(QString, id);
        TQUserManager::shared()->saveUserInfo(user);
        TQMemberWC wc;
        wc.makeKeyAndOrderFront();
        QCOMPARE(wc.window()->title(), QString("会员"));
        QCOMPARE(wc.window()->size(), QSize(600, 800));
        CW_TRY_COMPARE(webtest::memberRecords(service, "sendMemberData").size(), 1, 30000);
        const QJsonObject got = webtest::memberRecords(service, "sendMemberData").first();
        QCOMPARE(got.value("data").toObject(), (QJsonObject{{"corawaveId", id}}));
        QCOMPARE(got.value("host").toString(), host(service.baseUrl()));
        // The page's side was ready before the call reached it, and nothing was in the request.
        CW_TRY_COMPARE(webtest::memberRecords(service, "ready").size(), 1, 10000);
        const ServiceRequest page = service.requests("streaming_pc/members_area").first();
        QVERIFY(page.body.isEmpty() && page.query.isEmpty());
        QCOMPARE(wc.bridge()->heldCallCount(), 0);

        // A later page in the same window brings its side up but gets no second delivery.
        wc.loadUrl(QUrl(service.baseUrl() + "streaming_pc/members_area/v1/mac"));
        CW_TRY_COMPARE(webtest::memberRecords(service, "ready").size(), 2, 30000);
        probe(wc);
        QCOMPARE(webtest::memberRecords(service, "sendMemberData").size(), 1);
        QVERIFY(payResults.isEmpty());
        wc.close();
    }

    void paymentOutcome_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("paid");
        QTest::newRow("success") << "success" << true;
        QTest::newRow("cancelled") << "cancel" << false;
        QTest::newRow("no status") << "noStatus" << false;
        QTest::newRow("not an object") << "notObject" << false;
    }
    void paymentOutcome()
    {
        QFETCH(QString, mode);
        QFETCH(bool, paid);
        service.withContext([&](ServiceContext &ctx) { ctx.web.memberPage = mode; });
        TQMemberWC wc;
        wc.makeKeyAndOrderFront();
        CW_TRY_COMPARE(payResults.size(), 1, 30000);
        QCOMPARE(payResults.first(), (QVariantMap{{"payResult", paid}}));
        QVERIFY(!wc.window()->isVisible());
        // On this road the page stays in the web view.
        QCOMPARE(wc.webView()->url().path(), QString("/streaming_pc/members_area/v1/mac"));
    }

    // A page that calls "getPayStatus" 2,000 times with data of every wrong form, and puts 700
    // messages of its own making on the bridge (not JSON, no type, a name that is no text, ids
    // out of range, another "success"): the first call decides, once; the rest change nothing.
    void floodOfOddCallsReportsOnce()
    {
        service.withContext([](ServiceContext &ctx) { ctx.web.memberPage = QStringLiteral("flood"); });
        TQMemberWC wc;
        wc.makeKeyAndOrderFront();
        // Every call and response that reached the application, counted after its handler ran.
        int handled = 0;
        QObject counter;
        connect(wc.webView()->theConfiguration()->userContentController(), &YUserContentController::bridgeMessage,
                &counter, [&] { ++handled; });
        CW_TRY_COMPARE(handled, 2000 + 300, 60000);
        QCOMPARE(payResults.size(), 1);
        QCOMPARE(payResults.first(), (QVariantMap{{"payResult", false}})); // the first call's data: null
        QVERIFY(!wc.window()->isVisible());
    }

    void closingWithoutPayingPostsNothing()
    {
        service.withContext([](ServiceContext &ctx) { ctx.web.memberPage = QStringLiteral("nothing"); });
        TQMemberWC wc;
        wc.makeKeyAndOrderFront();
        CW_TRY_COMPARE(webtest::memberRecords(service, "sendMemberData").size(), 1, 30000);
        probe(wc);
        QVERIFY(payResults.isEmpty());
        QVERIFY(wc.window()->isVisible());
        QSignalSpy loaded(wc.webView(), &QWebEngineView::loadFinished);
        wc.window()->close();
        QVERIFY(loaded.wait(20000));
        QVERIFY(wc.webView()->url().scheme() != "http"); // the page gave way to an empty one
        QVERIFY(payResults.isEmpty());
    }

    void pageOfAnotherOriginGetsNoBridge()
    {
        TQMemberWC wc;
        wc.makeKeyAndOrderFront();
        CW_TRY_COMPARE(webtest::memberRecords(service, "sendMemberData").size(), 1, 30000);
        const QString foreign = host(service.secondOriginUrl());
        wc.loadUrl(QUrl(service.secondOriginUrl() + "streaming_pc/members_area/v1/mac"));
        CW_TRY_VERIFY(!webtest::memberRecords(service, "noBridge").isEmpty(), 30000);
        for (const QJsonObject &r : webtest::memberRecords(service)) {
            if (r.value("host").toString() != foreign)
                continue;
            QVERIFY2(!r.value("hasBridge").toBool() && !r.value("hasQt").toBool() && !r.value("hasWebkit").toBool(),
                     QJsonDocument(r).toJson().constData());
            QVERIFY(r.value("event").toString() != "sendMemberData");
        }
        QCOMPARE(webtest::memberRecords(service, "sendMemberData").size(), 1);
        QVERIFY(payResults.isEmpty());
        QVERIFY(!hasCookie("planted"));
        QVERIFY(wc.window()->isVisible());
        wc.close();
    }

    void frameOfAnotherOriginGetsNoBridge()
    {
        service.withContext([](ServiceContext &ctx) { ctx.web.memberPageFrame = true; });
        TQMemberWC wc;
        wc.makeKeyAndOrderFront();
        const QString foreign = host(service.secondOriginUrl());
        CW_TRY_VERIFY(!webtest::memberRecords(service, "noBridge").isEmpty(), 30000);
        CW_TRY_COMPARE(webtest::memberRecords(service, "sendMemberData").size(), 1, 30000);
        const QJsonObject frame = webtest::memberRecords(service, "noBridge").first();
        QCOMPARE(frame.value("host").toString(), foreign);
        QCOMPARE(frame.value("top").toBool(), false);
        for (const QJsonObject &r : webtest::memberRecords(service, "load"))
            if (r.value("host").toString() == foreign)
                QVERIFY(!r.value("hasBridge").toBool() && !r.value("hasQt").toBool() && !r.value("hasWebkit").toBool());
        probe(wc);
        QVERIFY(payResults.isEmpty()); // the frame's tries through its parent reached nothing
        QVERIFY(!hasCookie("planted"));
        QCOMPARE(webtest::memberRecords(service, "sendMemberData").first().value("host").toString(),
                 host(service.baseUrl()));
        wc.close();
    }

    void payResultRule_data()
    {
        QTest::addColumn<QVariant>("data");
        QTest::addColumn<bool>("paid");
        QTest::newRow("success") << QVariant(QVariantMap{{"status", "success"}}) << true;
        QTest::newRow("other status") << QVariant(QVariantMap{{"status", "fail"}}) << false;
        QTest::newRow("status in capitals") << QVariant(QVariantMap{{"status", "SUCCESS"}}) << false;
        QTest::newRow("status not a text") << QVariant(QVariantMap{{"status", true}}) << false;
        QTest::newRow("no status") << QVariant(QVariantMap{}) << false;
        QTest::newRow("a bare text") << QVariant(QString("success")) << false;
        QTest::newRow("nothing") << QVariant() << false;
    }
    void payResultRule()
    {
        QFETCH(QVariant, data);
        QFETCH(bool, paid);
        QCOMPARE(TQMemberWC::payResultOf(data), paid);
    }
};

CW_WEB_TEST_MAIN(TestMemberWindow)
#include "tst_memberwindow.moc"
