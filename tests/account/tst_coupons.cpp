// The coupon page against the local service: both lists in order, redeeming (a refusal is never
// a success), activating an experience coupon, late replies dropped, and the cards' kinds.
#include "NetworkWatch.h"
#include "TestHome.h"
#include "Toasts.h"

#include "LocalService.h"
#include "ServiceFault.h"
#include "account/TQCouponVC.h"
#include "account/TQCouponView.h"
#include "account/TQCouponViewItem.h"
#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQUserManager.h"
#include "foundation/ViewLayer.h"
#include "platform/NSNotificationCenter.h"
#include "platform/NSUserDefaults.h"
#include "platform/TQProgressHUD.h"

#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>

namespace {
// Drives the coupon page through taps and reloads and checks both sides: what the service received
// and what the page then shows. These endpoint names select the recorded requests, the injected
// faults and the counts of the client-side watch. A load asks for the discount list first and goes
// on to the experience list only if that succeeded, and several expected counts rest on this
// chain. To prove that something does not happen, a test waits until the replies are delivered and
// then compares again.
const QString kDiscount = QStringLiteral("streaming/member/get_user_available_discount_coupons");
const QString kExperience = QStringLiteral("streaming/member/get_user_available_experience_coupons");
const QString kExchange = QStringLiteral("streaming/member/exchange_coupon");
const QString kActivate = QStringLiteral("streaming/member/activate_experience_coupon");
} // namespace

// The service is started once and shared; Qt Test calls init() before each test function and each
// data row, so no row sees the coupons, faults or requests of another.
class TestCoupons : public QObject
{
    Q_OBJECT
    LocalService service;

    // Delivers a left press without a release, directly and synchronously, so it also reaches
    // widgets on a page that is not on screen.
    static void tap(QWidget *w)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
    }
    // Keeps the order of couponArr(), so comparing the result checks the sequence of the coupons
    // as well as which ones are there.
    static QStringList titles(TQCouponView *v)
    {
        QStringList out;
        for (const TQCouponModelPtr &c : v->couponArr())
            out << c->title;
        return out;
    }
    // Only changes the stored user and contacts no server. An empty coraWaveId is what stands for
    // being logged out.
    static void logIn(bool in = true)
    {
        TQUserManager::shared()->saveUserInfo(QVariantMap{{"coraWaveId", in ? "cw-0005678" : ""}});
    }
    // A page whose first load is complete.
    std::unique_ptr<TQCouponVC> openPage()
    {
        auto page = std::make_unique<TQCouponVC>();
        page->view()->resize(1000, 700);
        // On failure QTRY_COMPARE executes a plain return, which does not fit a function returning
        // a pointer; the lambda gives it a void function to leave. The page is then still
        // returned, with the failure already recorded.
        [&] { QTRY_COMPARE(page->couponView()->couponArr().size(), 3); }();
        return page;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(service.start(0));
        NSUserDefaults::standardUserDefaults()->setObject(service.baseUrl(), QStringLiteral("APIBaseURL"));
    }
    void init()
    {
        // Redeeming and activating change the service's coupons, so its data is put back first;
        // the request log is cleared because the tests expect exact counts such as 1.
        service.resetState();
        service.clearFaults();
        service.clearRequests();
        logIn();
    }

    void firstLoad_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("experienceRequests");
        const QStringList all{"会员八折券", "PLUS九折券", "PLUS体验券"};
        QTest::newRow("both lists, discount first") << QString() << all << 1;
        // The discount coupons that came stay, though the experience list failed.
        QTest::newRow("experience list fails") << kExperience << all.mid(0, 2) << 1;
        // The experience list is asked for only after the discount list came, so a failure here
        // means 0 experience requests and an empty page.
        QTest::newRow("discount list fails") << kDiscount << QStringList() << 0;
    }
    void firstLoad()
    {
        QFETCH(QString, failing);
        QFETCH(QStringList, shown);
        QFETCH(int, experienceRequests);
        // Set before the page exists, since building its view starts the load.
        if (!failing.isEmpty())
            service.setFault(failing, ServiceFault::status(500));
        cwtest::NetworkWatch net;
        TQCouponVC page;
        page.view()->resize(1000, 700);
        QTRY_COMPARE(service.requests(kDiscount).size(), 1);
        // The grade is sent as the JSON number 0, not as text.
        QCOMPARE(service.requests(kDiscount).first().content().value("grade"), QJsonValue(0));
        if (experienceRequests)
            QTRY_COMPARE(service.requests(kExperience).size(), 1);
        // When the discount list fails the expected list is empty, so this passes at once and
        // proves nothing yet. The check counts when it is repeated after the replies are in.
        QTRY_COMPARE(titles(page.couponView()), shown);
        // Every reply is in: nothing further arrives.
        QVERIFY(net.waitDelivered(kDiscount));
        QVERIFY(net.waitDelivered(kExperience, experienceRequests));
        QCOMPARE(net.sent(kDiscount), 1);
        QCOMPARE(net.sent(kExperience), experienceRequests);
        QCOMPARE(titles(page.couponView()), shown);
        // A failed load is silent: it leaves the page short of coupons but shows no toast.
        QVERIFY(cwtest::toastTexts(page.couponView()).isEmpty());
        // Each coupon shown has its card (made when asked for, the page being off screen).
        for (int i = 0; i < int(shown.size()); ++i) {
            TQCouponViewItem *card = page.couponView()->cardAt(i);
            QVERIFY(card);
            QVERIFY(!card->isHidden());
        }
        // An index just past the last coupon gives null rather than an empty card.
        QCOMPARE(page.couponView()->cardAt(int(shown.size())), nullptr);
    }

    void redeem_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("resultCode"); // the service's result code, when forced
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("shownAfter");
        // The page starts with three coupons and an accepted code adds one, hence 4; refused codes
        // leave it at 3. An empty result code means no fault is set and the service decides by
        // itself.
        QTest::newRow("accepted") << "CW-2026-PLUS" << true << ""
                                  << "兑换成功" << 4;
        QTest::newRow("unknown code") << "NOPE" << true << ""
                                      << "兑换码无效" << 3;
        QTest::newRow("empty field still sent") << "" << true << ""
                                                << "兑换码无效" << 3;
        // The request is still sent without a user; the page has no coupons to begin with, so 0
        // are shown afterwards.
        QTest::newRow("not logged in") << "CW-2026-PLUS" << false << ""
                                       << "请登录" << 0;
        // No error text but a refusing result code: never a success.
        QTest::newRow("refused without a reason") << "CW-2026-PLUS" << true << "500"
                                                  << "兑换失败" << 3;
        // Forces the result code 1, which counts as accepted, so the page reloads and again
        // reaches 4.
        QTest::newRow("accepted, code as a number") << "CW-2026-PLUS" << true << "1"
                                                    << "兑换成功" << 4;
    }
    void redeem()
    {
        QFETCH(QString, code);
        QFETCH(bool, loggedIn);
        QFETCH(QString, resultCode);
        QFETCH(QString, toast);
        QFETCH(int, shownAfter);
        logIn(loggedIn);
        TQCouponVC page;
        page.view()->resize(1000, 700);
        TQCouponView *v = page.couponView();
        // Without a user no coupons ever come, so the arrival of the first request is awaited
        // instead. Either way the initial load is recorded before the log is cleared below.
        if (loggedIn)
            QTRY_COMPARE(v->couponArr().size(), 3);
        else
            QTRY_COMPARE(service.requests(kDiscount).size(), 1);
        if (!resultCode.isEmpty())
            service.setFault(kExchange, ServiceFault::code(resultCode));
        // Drops the initial load from the counts, so that a list request seen after the tap can
        // only belong to the reload.
        service.clearRequests();
        cwtest::NetworkWatch net;
        v->couponText()->setText(code);
        tap(v->exchangeTile());
        QTRY_COMPARE(cwtest::toastTexts(v), QStringList{toast});
        // One tap gives exactly one request, with the code as typed, even when it is empty. The
        // field keeps its text whether the code is accepted or refused.
        QCOMPARE(service.requests(kExchange).size(), 1);
        QCOMPARE(service.requests(kExchange).first().content().value("couponCode"), QJsonValue(code));
        QCOMPARE(v->couponText()->text(), code);
        if (toast == QStringLiteral("兑换成功")) {
            // The experience list is the second step of a reload, so its request shows that the
            // discount list was fetched again first. The new coupon is an experience coupon and
            // therefore comes last.
            QTRY_COMPARE(service.requests(kExperience).size(), 1);
            QTRY_COMPARE(v->couponArr().size(), shownAfter);
            QCOMPARE(titles(v).last(), QStringLiteral("兑换体验券"));
        } else {
            // Once the refusal has been delivered, no discount request may have gone out: a
            // refused code must not reload the page.
            QVERIFY(net.waitDelivered(kExchange));
            QCOMPARE(net.sent(kDiscount), 0);
            QCOMPARE(v->couponArr().size(), shownAfter);
        }
    }

    void enterRedeemsNothing()
    {
        auto page = openPage();
        TQCouponView *v = page->couponView();
        cwtest::NetworkWatch net;
        v->couponText()->setText("CW-2026-PLUS");
        // The field's Return key is not tied to the redeem tile. No wait is needed, because a
        // request would be counted as soon as it was sent.
        QTest::keyClick(v->couponText(), Qt::Key_Return);
        QCOMPARE(net.sent(kExchange), 0);
    }

    // Two reloads under way at once: the earlier one's replies are dropped, no coupon shows twice.
    void lateRepliesAreDropped()
    {
        auto page = openPage();
        TQCouponView *v = page->couponView();
        service.clearRequests();
        cwtest::NetworkWatch net;
        v->setData();
        QVERIFY(v->couponArr().isEmpty()); // the grid empties at once
        // Both calls send a discount request, but the reply to the first is ignored and so does
        // not go on to the experience list. That gives 2 discount requests and 1 experience
        // request, and 2 + 1 coupons instead of doubled ones.
        v->setData();
        QTRY_COMPARE(service.requests(kExperience).size(), 1);
        QTRY_COMPARE(v->couponArr().size(), 3);
        // Waits for the superseded reply as well, so the final comparison would catch coupons it
        // had added.
        QVERIFY(net.waitDelivered(kDiscount, 2));
        QVERIFY(net.waitDelivered(kExperience));
        QCOMPARE(service.requests(kDiscount).size(), 2);
        QCOMPARE(service.requests(kExperience).size(), 1);
        QCOMPARE(titles(v), (QStringList{"会员八折券", "PLUS九折券", "PLUS体验券"}));
    }

    void activate_data()
    {
        QTest::addColumn<bool>("known"); // the service holds the coupon
        QTest::newRow("activated") << true;
        QTest::newRow("refused") << false;
    }
    void activate()
    {
        QFETCH(bool, known);
        auto page = openPage();
        TQCouponView *v = page->couponView();
        if (!known) {
            // This coupon exists only on the page, so the service refuses to activate it.
            // Appending it makes it the last card, the one tapped below.
            auto stranger = TQCouponModel::CouponModelWithDict(QJsonObject{{"couponId", 77}, {"title", "陌生券"}});
            v->setCouponArr(v->couponArr() + QList<TQCouponModelPtr>{stranger});
        }
        // Taken after the extra coupon is added, so the refused row expects all four titles to
        // remain.
        const QStringList before = titles(v);
        int logins = 0;
        QObject observer;
        // Counts the LoginSuccess notifications: a successful activation posts one, so that
        // listeners refresh as after a login, and a refused one posts none.
        NSNotificationCenter::defaultCenter()->addObserver(&observer, "LoginSuccess",
                                                           [&](const NSNotification &) { ++logins; });
        service.clearRequests();
        cwtest::NetworkWatch net;
        TQCouponViewItem *card = v->cardAt(int(v->couponArr().size()) - 1);
        QVERIFY(card);
        QVERIFY(!card->activeTap()->isHidden());
        tap(card->activeTap());
        QTRY_COMPARE(service.requests(kActivate).size(), 1);
        // The id goes out as text even where the coupon was built from a number: 77 becomes "77".
        QCOMPARE(service.requests(kActivate).first().content().value("couponId"),
                 QJsonValue(known ? "4000000101" : "77"));
        if (known) {
            QTRY_COMPARE(cwtest::toastTexts(v), QStringList{"激活成功"});
            // The activated coupon, third of three, leaves the page and the two discount coupons
            // stay. This happens without a reload, as the count of list requests at the end
            // confirms.
            QCOMPARE(titles(v), before.mid(0, 2));
            QCOMPARE(logins, 1);
        } else {
            // A refusal shows nothing on the page, so the delivered reply is the only thing to
            // wait for before checking that nothing changed.
            QVERIFY(net.waitDelivered(kActivate));
            QVERIFY(cwtest::toastTexts(v).isEmpty());
            QCOMPARE(titles(v), before);
            QCOMPARE(logins, 0);
        }
        NSNotificationCenter::defaultCenter()->removeObserver(&observer);
        QCOMPARE(net.sent(kDiscount) + net.sent(kExperience), 0);
    }

    void cards_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("activatable");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("validity");
        // The rate is put before the fixed text, so "8" becomes 8折券, and the end date is shown as
        // received, without reformatting.
        QTest::newRow("discount") << QByteArray(
            R"({"couponId":1,"discountRate":"8","title":"八折","useEndDate":"2027-01-31"})")
                                  << "8折券" << false << "八折"
                                  << "有效期:2027-01-31";
        // An empty rate still makes a discount coupon, with nothing before 折券, while the next row
        // has no rate at all and becomes an experience coupon. A missing end date leaves just the
        // label.
        QTest::newRow("empty rate") << QByteArray(R"({"couponId":2,"discountRate":"","title":"空"})") << "折券" << false
                                    << "空"
                                    << "有效期:";
        QTest::newRow("experience, no title")
            << QByteArray(R"({"couponId":"3","useEndDate":"2027.3.31"})") << "激活券" << true << ""
            << "有效期:2027.3.31";
    }
    // One card reused for each coupon in turn: every part follows the coupon now shown.
    void cards()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, kind);
        QFETCH(bool, activatable);
        QFETCH(QString, title);
        QFETCH(QString, validity);
        // Static so that leftovers would show: the third coupon has no title and must clear the
        // one set by the second, and its activate tile must reappear after being hidden twice.
        static TQCouponViewItem *card = new TQCouponViewItem; // reused across the rows
        const QJsonObject d = QJsonDocument::fromJson(json).object();
        card->setCouponModel(TQCouponModel::CouponModelWithDict(d));
        QCOMPARE(card->leftName()->stringValue(), kind);
        QCOMPARE(card->activeTap()->isHidden(), !activatable);
        QCOMPARE(card->experienceView()->isHidden(), !activatable);
        QCOMPARE(card->discountName()->stringValue(), title);
        QCOMPARE(card->discountDes()->stringValue(), QString());
        QCOMPARE(card->discountTime()->stringValue(), validity);
    }

    // The redeem button and the activate tile are rounded: their corners show what lies beneath.
    void tilesAreRounded()
    {
        TQCouponView page;
        TQCouponViewItem card;
        card.setCouponModel(TQCouponModel::CouponModelWithDict(
            QJsonDocument::fromJson(R"({"couponId":"3","useEndDate":"2027.3.31"})").object()));
        for (TQTapTextFeild *tile : {page.exchangeTile(), card.activeTap()}) {
            // The fill must be a valid color, or the pixel comparison below would have nothing
            // meaningful to match.
            const QColor fill = ViewLayer::backgroundColor(tile);
            QVERIFY(fill.isValid());
            QPixmap shot(tile->size());
            // Black stands for what lies beneath the tile: a corner pixel still black after
            // rendering was not painted.
            shot.fill(Qt::black);
            // Passing DrawChildren alone leaves out the window background, which render() would
            // otherwise paint into the corners as well.
            tile->render(&shot, {}, {}, QWidget::DrawChildren);
            const QImage img = shot.toImage();
            // The middle of the top edge must have the fill color, which shows that the fill
            // reaches the border and the black corners come from the rounding, not from a tile
            // drawn too small.
            QCOMPARE(img.pixelColor(tile->width() / 2, 1), fill);
            QCOMPARE(img.pixelColor(0, 0), QColor(Qt::black));
            QCOMPARE(img.pixelColor(tile->width() - 1, tile->height() - 1), QColor(Qt::black));
        }
    }
};

CW_TEST_MAIN(TestCoupons)
#include "tst_coupons.moc"
