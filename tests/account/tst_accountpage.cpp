// The account page: the stored user and membership as read when it is built, the coupons link
// over it, and a feedback box that sends nothing.
#include "TestHome.h"

#include "LocalService.h"
#include "account/TQCouponVC.h"
#include "account/TQUserDetailVC.h"
#include "account/TQUserVC.h"
#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQUserManager.h"
#include "platform/NSUserDefaults.h"

#include <QMouseEvent>
#include <QPlainTextEdit>

class TestAccountPage : public QObject
{
    Q_OBJECT
    LocalService service;

    static void press(QWidget *w)
    {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(service.start(0));
        NSUserDefaults::standardUserDefaults()->setObject(service.baseUrl(), QStringLiteral("APIBaseURL"));
    }

    void membershipLine_data()
    {
        QTest::addColumn<QVariant>("membership");
        QTest::addColumn<QString>("text");
        QTest::newRow("none stored") << QVariant() << "开通会员 畅听高品质音乐";
        QTest::newRow("no grade name") << QVariant(QVariantMap{{"grade", 100}}) << "开通会员 畅听高品质音乐";
        QTest::newRow("grade and end date")
            << QVariant(QVariantMap{{"gradeName", "体验会员"},
                                    {"endDate", QVariantMap{{"year", 2025}, {"month", 3}, {"day", 7}}}})
            << "体验会员 - 2025.3.7到期";
        QTest::newRow("grade, no end date") << QVariant(QVariantMap{{"gradeName", "会员"}}) << "会员 - 0.0.0到期";
    }
    void membershipLine()
    {
        QFETCH(QVariant, membership);
        QFETCH(QString, text);
        NSUserDefaults::standardUserDefaults()->removeObjectForKey("Membership");
        if (membership.isValid())
            TQUserManager::shared()->saveUserMembership(membership.toMap());
        TQUserManager::shared()->saveUserInfo(QVariantMap{{"coraWaveId", "cw-1"}, {"userName", "用户0001"}});
        TQUserDetailVC page;
        TQUserDetailView *v = qobject_cast<TQUserDetailView *>(page.view()->findChild<TQUserDetailView *>());
        QVERIFY(v);
        QCOMPARE(v->membershipLine()->stringValue(), text);
        QCOMPARE(v->nickName()->stringValue(), QStringLiteral("用户0001"));
        press(v->membershipLine()); // does nothing
        QCOMPARE(v->membershipLine()->stringValue(), text);
    }

    void noNameNoAvatar()
    {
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
        router->insertAboverMainVC(std::make_shared<TQViewController>());
        TQUserVC popover;
        popover.view();
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(popover.userInfoView()->viewAtRow(0), &e);
        QCOMPARE(router->upVcs().size(), 1);
        auto account = std::dynamic_pointer_cast<TQUserDetailVC>(router->upVcs().last());
        QVERIFY(account);
        TQUserDetailView *v = account->userDetailView();
        v->postContents()->setPlainText("很好用");
        service.clearRequests();
        press(v->postButton());
        QCOMPARE(v->postContents()->toPlainText(), QStringLiteral("很好用"));
        press(v->couponTap());
        QCOMPARE(router->upVcs().size(), 2);
        QVERIFY(std::dynamic_pointer_cast<TQCouponVC>(router->upVcs().last()));
        router->removeAboverVC();
        QCOMPARE(router->upVcs().last(), account);
        // The feedback went nowhere; only the coupon page asked for its lists.
        QTRY_VERIFY(service.requestCount() >= 1);
        for (const ServiceRequest &r : service.requests())
            QVERIFY2(r.endpoint.startsWith("streaming/member/get_user_available"), qPrintable(r.endpoint));
        router->removeAllAboverVC();
    }
};

CW_TEST_MAIN(TestAccountPage)
#include "tst_accountpage.moc"
