// What the user sees of the service's requests: the spinner over the content area for as long as
// its own request runs, and the login alert of a request refused for want of a user; driven by
// real requests to the local service.
#include "NetworkWatch.h"
#include "TestHome.h"

#include "LocalService.h"
#include "controls/TQRequestFeedback.h"
#include "foundation/TQMainViewController.h"
#include "foundation/TQTool.h"
#include "foundation/TQUserManager.h"
#include "net/HTTPTool.h"
#include "net/TQHttpTool.h"
#include "platform/NSUserDefaults.h"
#include "platform/TQAlertPresenter.h"
#include "platform/TQProgressHUD.h"

#include <QPushButton>
#include <QSemaphore>
#include <QThread>

namespace {
QWidget *content()
{
    return TQMainViewController::shared()->view();
}
// Spinners standing on the content area, not yet on their way out.
int spinnersShown()
{
    int n = 0;
    for (TQProgressHUD *h : TQProgressHUD::HUDsForView(content()))
        n += h->mode() == TQProgressHUD::Indeterminate && !h->isHiding();
    return n;
}
int toastsShown()
{
    int n = 0;
    for (TQProgressHUD *h : TQProgressHUD::HUDsForView(content()))
        n += h->mode() == TQProgressHUD::CustomView && !h->isHiding();
    return n;
}
const QString kHome = QStringLiteral("streaming/home/get");
} // namespace

class TestRequestFeedback : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void spinnerLastsItsRequest_data();
    void spinnerLastsItsRequest();
    void requestWithoutSpinnerTakesNoneDown();
    void workerThreadsRequestShowsItsSpinnerOnTheMainThread();
    void loggedOutFavouriteShowsTheLoginAlert();
    void nothingShownBeforeOrAfterIt();

private:
    // A request with the spinner whose reply the test lets go (release()), so that what happens
    // meanwhile does not depend on how fast the machine is.
    void sendHeld();
    void release() { m_held.release(); }

    struct Alert
    {
        QString text;
        QStringList buttons;
        TQAlertPresenter::Style style;
    };
    LocalService m_service;
    LocalService m_gate; // answers "test/held" when released
    QSemaphore m_held;
    std::unique_ptr<TQRequestFeedback> m_feedback;
    QList<Alert> m_alerts;
};

void TestRequestFeedback::initTestCase()
{
    QVERIFY2(m_service.start(0), qPrintable(m_service.lastError()));
    QVERIFY2(m_gate.start(0), qPrintable(m_gate.lastError()));
    m_gate.addEndpoint("POST", "test/held", [this](const ServiceRequest &) {
        // Bounded, so that a failed test does not hold the service for good.
        m_held.tryAcquire(1, 30000);
        return ServiceReply::raw(200, "application/json", "{}");
    });
    NSUserDefaults::standardUserDefaults()->setObject(m_service.baseUrl(), QStringLiteral("APIBaseURL"));
    content()->resize(1192, 720);
    content()->show();
    QVERIFY(QTest::qWaitForWindowExposed(content()));
    TQAlertPresenter::setTestHook([this](TQAlertPresenter *a) {
        QStringList titles;
        for (QPushButton *b : a->buttons())
            titles << b->text();
        m_alerts << Alert{a->messageText(), titles, a->alertStyle()};
        a->buttons().first()->click();
    });
    m_feedback = std::make_unique<TQRequestFeedback>();
}

void TestRequestFeedback::init()
{
    TQUserManager::shared()->saveUserInfo(QJsonObject{{"coraWaveId", "u-feedback"}, {"userName", "tester"}});
    m_service.clearFaults();
    m_service.clearRequests();
    m_alerts.clear();
    TQTool::hidePregressHUD();
    QTRY_COMPARE(TQProgressHUD::HUDsForView(content()).size(), 0);
}

void TestRequestFeedback::sendHeld()
{
    HTTPTool::POST(m_gate.baseUrl() + QStringLiteral("test/held/v1/mac"), std::nullopt, true, {}, {});
}

void TestRequestFeedback::spinnerLastsItsRequest_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("callerGone");
    QTest::newRow("answered") << 0 << false;
    QTest::newRow("failed") << 500 << false;
    QTest::newRow("caller gone first") << 0 << true;
}

// Up as the call returns, still up while the callback runs, taken down when the request ends,
// however it ends.
void TestRequestFeedback::spinnerLastsItsRequest()
{
    QFETCH(int, status);
    QFETCH(bool, callerGone);
    if (status)
        m_service.setFault(kHome, ServiceFault::status(status));
    cwtest::NetworkWatch net;
    auto *page = new QObject;
    int calls = 0;
    int upDuringCallback = -1;
    const auto seen = [&] {
        ++calls;
        upDuringCallback = spinnersShown();
    };
    TQHttpTool::request_HomeDataSuccess([&](const QJsonObject &) { seen(); }, [&](const HTTPError &) { seen(); }, page);
    QCOMPARE(spinnersShown(), 1);
    QCOMPARE(TQTool::visibleSpinnerCount(), 1);
    if (callerGone)
        delete page;
    QVERIFY(net.waitDelivered(kHome));
    QCOMPARE(calls, callerGone ? 0 : 1);
    if (!callerGone)
        QCOMPARE(upDuringCallback, 1);
    QCOMPARE(spinnersShown(), 0);
    QTRY_COMPARE(TQProgressHUD::HUDsForView(content()).size(), 0);
    if (!callerGone)
        delete page;
}

// A request that shows none ends while another's spinner is up: that spinner stays, and so does
// a toast; each request takes down its own.
void TestRequestFeedback::requestWithoutSpinnerTakesNoneDown()
{
    cwtest::NetworkWatch net;
    sendHeld();
    TQHttpTool::request_Noti({}, {});
    TQTool::showTextOnlyProgressHUD(QStringLiteral("收藏成功"));
    QVERIFY(net.waitDelivered(QStringLiteral("streaming/internal_message/find")));
    QCOMPARE(spinnersShown(), 1);
    QCOMPARE(toastsShown(), 1);
    release();
    QVERIFY(net.waitDelivered(QStringLiteral("test/held")));
    QCOMPARE(spinnersShown(), 0);
    QCOMPARE(toastsShown(), 1);
}

void TestRequestFeedback::workerThreadsRequestShowsItsSpinnerOnTheMainThread()
{
    cwtest::NetworkWatch net;
    std::unique_ptr<QThread> worker(QThread::create([this] { sendHeld(); }));
    worker->start();
    QVERIFY(worker->wait(5000));
    QTRY_COMPARE(spinnersShown(), 1);
    const QList<TQProgressHUD *> huds = TQProgressHUD::HUDsForView(content());
    QCOMPARE(huds.first()->thread(), qApp->thread());
    release();
    QVERIFY(net.waitDelivered(QStringLiteral("test/held")));
    QCOMPARE(spinnersShown(), 0);
}

// Answered before the call returns, with one "好的"; nothing goes out, no spinner shows.
void TestRequestFeedback::loggedOutFavouriteShowsTheLoginAlert()
{
    TQUserManager::shared()->saveUserInfo(QJsonObject{});
    cwtest::NetworkWatch net;
    bool called = false;
    TQHttpTool::request_CollectionMusicId(
        3000000001LL, true, [&](const QJsonObject &) { called = true; }, [&](const HTTPError &) { called = true; });
    QCOMPARE(m_alerts.size(), 1);
    QCOMPARE(m_alerts.first().text, QStringLiteral("请登录"));
    QCOMPARE(m_alerts.first().buttons, QStringList{QStringLiteral("好的")});
    QCOMPARE(m_alerts.first().style, TQAlertPresenter::Informational);
    QCOMPARE(net.sentToAny(), 0);
    QCOMPARE(spinnersShown(), 0);
    // Logged in, the same call goes out and alerts nothing.
    TQUserManager::shared()->saveUserInfo(QJsonObject{{"coraWaveId", "u-feedback"}});
    TQHttpTool::request_CollectionMusicId(3000000001LL, true, {}, {});
    QVERIFY(net.waitDelivered(QStringLiteral("streaming/music/follow")));
    QCOMPARE(m_alerts.size(), 1);
    QVERIFY(!called);
}

// The transport draws nothing itself: without the listener there is no spinner and no alert, and
// a spinner up when the listener goes is taken down with it.
void TestRequestFeedback::nothingShownBeforeOrAfterIt()
{
    cwtest::NetworkWatch net;
    sendHeld();
    QCOMPARE(spinnersShown(), 1);
    m_feedback.reset();
    QCOMPARE(spinnersShown(), 0);
    release();
    QVERIFY(net.waitDelivered(QStringLiteral("test/held")));

    TQHttpTool::request_HomeDataSuccess({}, {});
    TQUserManager::shared()->saveUserInfo(QJsonObject{});
    TQHttpTool::request_CollectionMusicId(3000000001LL, true, {}, {});
    QCOMPARE(spinnersShown(), 0);
    QVERIFY(net.waitDelivered(kHome));
    QCOMPARE(TQProgressHUD::HUDsForView(content()).size(), 0);
    QVERIFY(m_alerts.isEmpty());
    m_feedback = std::make_unique<TQRequestFeedback>();
}

CW_TEST_MAIN(TestRequestFeedback)
#include "tst_TQRequestFeedback.moc"
