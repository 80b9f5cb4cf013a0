// The account page: the stored user and membership as read when it is built, the coupons link
// over it, and a feedback box that sends nothing.
#include "NetworkWatch.h"
#include "TestHome.h"

#include "LocalService.h"
#include "ServiceContext.h"
#include "account/TQCouponVC.h"
#include "account/TQCouponView.h"
#include "account/TQUserDetailVC.h"
#include "account/TQUserVC.h"
#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQUserManager.h"
#include "platform/NSNotificationCenter.h"
#include "platform/NSUserDefaults.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPlainTextEdit>

// Runs the account page, its popover and the coupon page in one process against a single local
// service and compares the text they show with what was stored. Data reaches the pages through
// shared objects: the user manager, the standard defaults, the page router and the notification
// center. These outlive a single test, so each test stores its own user before it builds a page.
// The service address has to be in the defaults before any page asks for data, which initTestCase
// sees to.
class TestAccountPage : public QObject
{
    Q_OBJECT
    LocalService service;

    // Sends a bare left press with no release, so it works on widgets that react to the press
    // itself. sendEvent delivers it before returning, even to a widget that was never shown, so
    // callers can check the result on the next statement.
    static void press(QWidget *w)
    {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }

private slots:
    void initTestCase()
    {
        // QVERIFY leaves the function on failure, so the defaults get the address only of a
        // service that is running.
        QVERIFY(service.start(0));
        NSUserDefaults::standardUserDefaults()->setObject(service.baseUrl(), QStringLiteral("APIBaseURL"));
    }

    void membershipLine_data()
    {
        QTest::addColumn<QVariant>("membership");
        QTest::addColumn<QString>("text");
        QTest::newRow("none stored") << QVariant() << "开通会员 畅听高品质音乐";
        // A grade number without a grade name counts as no membership: the line falls back to the
        // same invitation as when nothing is stored.
        QTest::newRow("no grade name") << QVariant(QVariantMap{{"grade", 100}}) << "开通会员 畅听高品质音乐";
        // The date parts are joined without padding: year 2025, month 3 and day 7 give 2025.3.7,
        // not 2025.03.07.
        QTest::newRow("grade and end date") << QVariant(
            QVariantMap{{"gradeName", "体验会员"}, {"endDate", QVariantMap{{"year", 2025}, {"month", 3}, {"day", 7}}}})
                                            << "体验会员 - 2025.3.7到期";
        // A missing end date does not hide the date part; its three numbers read as 0.
        QTest::newRow("grade, no end date") << QVariant(QVariantMap{{"gradeName", "会员"}}) << "会员 - 0.0.0到期";
    }
    void membershipLine()
    {
        QFETCH(QVariant, membership);
        QFETCH(QString, text);
        // The defaults outlive a row, so the key is removed first. Otherwise a row with an invalid
        // variant, meaning nothing stored, would see the membership of an earlier test.
        NSUserDefaults::standardUserDefaults()->removeObjectForKey("Membership");
        if (membership.isValid())
            TQUserManager::shared()->saveUserMembership(membership.toMap());
        // Saved before the page is constructed, because the page takes the user as it stands when
        // it is built.
        TQUserManager::shared()->saveUserInfo(QVariantMap{{"coraWaveId", "cw-1"}, {"userName", "用户0001"}});
        TQUserDetailVC page;
        // Looked up in the widget tree, which also proves that the detail view really sits inside
        // the page's view.
        TQUserDetailView *v = qobject_cast<TQUserDetailView *>(page.view()->findChild<TQUserDetailView *>());
        QVERIFY(v);
        QCOMPARE(v->membershipLine()->stringValue(), text);
        QCOMPARE(v->nickName()->stringValue(), QStringLiteral("用户0001"));
        press(v->membershipLine()); // does nothing
        QCOMPARE(v->membershipLine()->stringValue(), text);
    }

    void noNameNoAvatar()
    {
        // Has no userName, and an icon text that is no address: the name must come out empty
        // rather than as a placeholder, and the avatar must have no picture.
        TQUserManager::shared()->saveUserInfo(QVariantMap{{"coraWaveId", "cw-1"}, {"userIcon", "not a url"}});
        TQUserDetailVC page;
        page.view();
        QCOMPARE(page.userDetailView()->nickName()->stringValue(), QString());
        QVERIFY(page.userDetailView()->avatar()->pixmap().isNull());
    }

    // The popover's "我的账户" pushes the page; its "优惠券 >" pushes the coupons over it.
    void reachedFromThePopover()
    {
        TQUserManager::shared()->saveUserInfo(QVariantMap{{"coraWaveId", "cw-1"}});
        TQInterfaceSkipManager *router = TQInterfaceSkipManager::shared();
        // This plain controller is not counted in upVcs() below: the list holds 1 page after the
        // account row is pressed and 2 after the coupon link.
        router->insertAboverMainVC(std::make_shared<TQViewController>());
        TQUserVC popover;
        popover.view();
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(popover.userInfoView()->viewAtRow(0), &e);
        QCOMPARE(router->upVcs().size(), 1);
        // Held as a shared pointer so that the later comparison can tell that removing the coupon
        // page brings back this same object, not a newly built account page.
        auto account = std::dynamic_pointer_cast<TQUserDetailVC>(router->upVcs().last());
        QVERIFY(account);
        TQUserDetailView *v = account->userDetailView();
        v->postContents()->setPlainText("很好用");
        // Cleared once the account page is open, so what is recorded from here on comes from the
        // feedback button or the coupon page.
        service.clearRequests();
        cwtest::NetworkWatch net;
        press(v->postButton());
        // Can be checked without waiting, as the press was handled synchronously and the watch
        // counts requests when they are sent. The text staying in the box is checked next.
        QCOMPARE(net.sentToAny(), 0);
        QCOMPARE(v->postContents()->toPlainText(), QStringLiteral("很好用"));
        press(v->couponTap());
        QCOMPARE(router->upVcs().size(), 2);
        QVERIFY(std::dynamic_pointer_cast<TQCouponVC>(router->upVcs().last()));
        router->removeAboverVC();
        QCOMPARE(router->upVcs().last(), account);
        // The feedback went nowhere; only the coupon page asked for its lists.
        QTRY_VERIFY(service.requestCount() >= 1);
        // The prefix matches both the discount and the experience list, so either may have arrived
        // by now; a feedback request would have another endpoint and fail here.
        for (const ServiceRequest &r : service.requests())
            QVERIFY2(r.endpoint.startsWith("streaming/member/get_user_available"), qPrintable(r.endpoint));
        // The router is shared by the process; emptying it keeps these pages out of later tests.
        router->removeAllAboverVC();
    }

    // An open account or coupon page follows the account: the popover's 退出登录 empties it,
    // and a login as someone else (as the login window tells it) shows that user's data.
    void pagesFollowTheAccount_data()
    {
        QTest::addColumn<bool>("coupons"); // else the account page
        QTest::addColumn<bool>("loginAgain");
        QTest::newRow("coupons, logged out") << true << false;
        QTest::newRow("coupons, another user") << true << true;
        QTest::newRow("account, logged out") << false << false;
        QTest::newRow("account, another user") << false << true;
    }
    void pagesFollowTheAccount()
    {
        QFETCH(bool, coupons);
        QFETCH(bool, loginAgain);
        service.resetState();
        // Gives the second user exactly one discount coupon and no experience coupons, so a list
        // holding just that title can't be confused with the first user's, who keeps the service's
        // three.
        service.withContext([](ServiceContext &ctx) {
            ServiceUser &b = ctx.state.user("cw-b", ctx.catalogue);
            b.discountCoupons = QJsonArray{
                QJsonObject{{"couponId", qint64(4000000009)}, {"title", "乙的券"}, {"type", 1}}};
            b.experienceCoupons = QJsonArray();
        });
        TQUserManager::shared()->saveUserInfo(QVariantMap{{"coraWaveId", "cw-a"}, {"userName", "甲"}});
        TQUserManager::shared()->saveUserMembership(
            QVariantMap{{"gradeName", "会员"}, {"endDate", QVariantMap{{"year", 2026}, {"month", 12}, {"day", 23}}}});
        const auto titles = [](TQCouponView *v) {
            QStringList out;
            for (const TQCouponModelPtr &c : v->couponArr())
                out << c->title;
            return out;
        };
        // Created before the coupon page loads, so that the first user's replies count towards the
        // totals awaited at the end.
        cwtest::NetworkWatch net;
        // Both pages exist in every row, but only the one under test has its view built; the
        // other's pointer stays null and is not used.
        TQCouponVC couponPage;
        TQUserDetailVC accountPage;
        TQCouponView *couponView = nullptr;
        TQUserDetailView *account = nullptr;
        if (coupons) {
            couponPage.view()->resize(1000, 700);
            couponView = couponPage.couponView();
            QTRY_COMPARE(couponView->couponArr().size(), 3);
        } else {
            accountPage.view();
            account = accountPage.userDetailView();
            QCOMPARE(account->nickName()->stringValue(), QStringLiteral("甲"));
            QCOMPARE(account->membershipLine()->stringValue(), QStringLiteral("会员 - 2026.12.23到期"));
        }

        TQUserVC popover;
        popover.view();
        // Row 4 is the popover's logout entry. The stored user and the open page are checked
        // straight afterwards with no waiting, so both must be emptied during the press.
        press(popover.userInfoView()->viewAtRow(4));
        QVERIFY(TQUserManager::shared()->getUserInfo()->coraWaveId.isEmpty());
        if (!loginAgain) {
            if (coupons) {
                QVERIFY(couponView->couponArr().isEmpty());
                QVERIFY(couponView->cards().isEmpty());
            } else {
                QCOMPARE(account->nickName()->stringValue(), QString());
                QCOMPARE(account->membershipLine()->stringValue(), QStringLiteral("开通会员 畅听高品质音乐"));
            }
            return;
        }
        // Makes sure the second user starts without a membership, which is why the account row
        // expects the invitation text at the end.
        NSUserDefaults::standardUserDefaults()->removeObjectForKey("Membership");
        TQUserManager::shared()->saveUserInfo(QVariantMap{{"coraWaveId", "cw-b"}, {"userName", "乙"}});
        // Posted after the new user is saved: the open pages refresh on this notification and
        // would otherwise find no user, or the wrong one.
        NSNotificationCenter::defaultCenter()->postNotificationName(QStringLiteral("LoginSuccess"));
        if (coupons) {
            // Polled because the coupons come over the network; the account row below compares at
            // once, since its data is already stored locally.
            QTRY_COMPARE(titles(couponView), QStringList{"乙的券"});
            // Every list asked for is in: nothing of the first user's arrives late.
            QVERIFY(net.waitDelivered("streaming/member/get_user_available_discount_coupons", 2));
            QVERIFY(net.waitDelivered("streaming/member/get_user_available_experience_coupons", 2));
            // Compared again after two replies per list, one from each user's load, so a stale
            // reply that added its coupons would show up here.
            QCOMPARE(titles(couponView), QStringList{"乙的券"});
        } else {
            QCOMPARE(account->nickName()->stringValue(), QStringLiteral("乙"));
            QCOMPARE(account->membershipLine()->stringValue(), QStringLiteral("开通会员 畅听高品质音乐"));
        }
    }
};

CW_TEST_MAIN(TestAccountPage)
#include "tst_accountpage.moc"
