// The user popover: its five rows fit the popover, the QR hover, the membership text, and
// log-out storing nobody before "LogoutSuccess", so the next request carries an empty user.
#include "NetworkWatch.h"
#include "TestHome.h"

#include "LocalService.h"
#include "account/TQCouponVC.h"
#include "account/TQUserInfoCell.h"
#include "account/TQUserVC.h"
#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQUserManager.h"
#include "net/TQHttpTool.h"
#include "platform/NSNotificationCenter.h"
#include "platform/NSUserDefaults.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QSignalSpy>

// Builds real TQUserVC pages, drives their rows with synthetic mouse and hover events, and reads
// the outcome from row geometry, posted notifications, the stored user and the requests a local
// service receives. initTestCase() has to come first: it starts that service, points the app at it
// and begins collecting "TQQRCode" payloads in a list the hover test reads back. The user, the
// membership, the router and the notification center are shared by all the tests, so a test that
// depends on one of them sets the state it needs itself.
class TestUserPopover : public QObject
{
    Q_OBJECT
    LocalService service;
    QList<QVariantMap> qr;

    // sendEvent() delivers both events synchronously, so whatever the row does on a click has
    // happened when this returns and callers can check at once.
    static void press(QWidget *w)
    {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
        // On a release the second button argument is the set still held down, hence NoButton here,
        // where the press passes LeftButton.
        QMouseEvent r(QEvent::MouseButtonRelease, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &r);
    }
    // Events go straight to the widget rather than through the window system, so a row can be
    // hovered on a page that was never shown, as qrCodeOnHover() does.
    static void hover(QWidget *w, bool enter)
    {
        if (enter) {
            QEnterEvent e(QPointF(5, 5), QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)));
            QCoreApplication::sendEvent(w, &e);
        } else {
            QEvent e(QEvent::Leave);
            QCoreApplication::sendEvent(w, &e);
        }
    }
    // The id, name and number are all non-empty, so logOutStoresNobody() can tell an emptied user
    // from this one.
    static void storeUser()
    {
        TQUserManager::shared()->saveUserInfo(
            QVariantMap{{"coraWaveId", "cw-0001234"}, {"userName", "用户1234"}, {"id", 1234}, {"userIcon", ""}});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(service.start(0));
        // The address is taken after start(), because port 0 leaves the choice of port to that
        // call.
        NSUserDefaults::standardUserDefaults()->setObject(service.baseUrl(), QStringLiteral("APIBaseURL"));
        NSNotificationCenter::defaultCenter()->addObserver(this, QStringLiteral("TQQRCode"),
                                                           [this](const NSNotification &n) { qr << n.userInfo; });
    }
    // Qt Test calls this before each data row too, so payloads from one hovered row are not
    // counted for the next.
    void init() { qr.clear(); }

    // Every row shows inside the popover's content, log-out included, and none stays selected.
    void rowsFitThePopover()
    {
        TQUserVC page;
        page.view()->show();
        QCOMPARE(page.view()->size(), QSize(260, 230));
        QCOMPARE(TQUserVC::contentSize(), QSize(260, 230));
        TQTableView *table = page.userInfoView();
        QCOMPARE(table->numberOfRows(), 5);
        // Five rows of 46 fill the height of 230 exactly: row 4 starts at 184 and ends at 230. A
        // taller row or a sixth one would push log-out out of the popover.
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(table->rectOfRow(i), QRect(0, 46 * i, 260, 46));
            // geometry() is relative to the row's parent, so the table's own position is added
            // before comparing with the page's rectangle.
            QVERIFY(page.view()->rect().contains(table->viewAtRow(i)->geometry().translated(table->pos())));
        }
        // qobject_cast gives null for another class, so these lines pin which cell type sits at
        // which index; the other tests address rows by the same indexes.
        QVERIFY(qobject_cast<TQUserInfoTwoCell *>(table->viewAtRow(0)));
        QVERIFY(qobject_cast<TQUserInfoOneCell *>(table->viewAtRow(1)));
        QVERIFY(qobject_cast<TQUserInfoTwoCell *>(table->viewAtRow(2)));
        QVERIFY(qobject_cast<TQUserInfoTwoCell *>(table->viewAtRow(3)));
        auto *exit = qobject_cast<TQUserExitCell *>(table->viewAtRow(4));
        QVERIFY(exit);
        QCOMPARE(exit->title()->stringValue(), QStringLiteral("退出登录"));
        const QStringList shown{"我的账户", "会员中心", "优惠券", "关注公众号"};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(table->viewAtRow(i)->findChild<TQBaseTextField *>("title")->stringValue(), shown.at(i));
        QCOMPARE(qobject_cast<TQUserInfoTwoCell *>(table->viewAtRow(3))->row(), 3);
        storeUser();
        press(table->viewAtRow(3)); // the official account acts on hover only
        QCOMPARE(table->selectedRow(), -1);
        // The id stored just before the press is still there, so the press did not act as a
        // log-out.
        QCOMPARE(TQUserManager::shared()->getUserInfo()->coraWaveId, QStringLiteral("cw-0001234"));
    }

    // "posted" lists the isShow values expected, in order, from one enter followed by one leave.
    // Row 3 gives 0, then 1; an empty list means that hovering the row must post nothing.
    void qrCodeOnHover_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<int>>("posted");
        QTest::newRow("official account") << 3 << QList<int>{0, 1};
        QTest::newRow("my account") << 0 << QList<int>{};
        QTest::newRow("coupons") << 2 << QList<int>{};
        QTest::newRow("member centre") << 1 << QList<int>{};
    }
    void qrCodeOnHover()
    {
        QFETCH(int, row);
        QFETCH(QList<int>, posted);
        TQUserVC page;
        // view() is called for its effect alone, before the table is asked for a row; the page
        // stays off screen.
        page.view();
        QWidget *cell = page.userInfoView()->viewAtRow(row);
        hover(cell, true);
        // The colour change is checked for all the data rows, including those that post nothing:
        // 100 grey under the pointer, back to 59 grey after it leaves.
        QCOMPARE(cell->palette().color(QPalette::Window), QColor(100, 100, 100));
        hover(cell, false);
        QCOMPARE(cell->palette().color(QPalette::Window), QColor(59, 59, 59));
        QList<int> values;
        for (const QVariantMap &m : qr)
            values << m.value("isShow").toInt();
        QCOMPARE(values, posted);
    }

    // An invalid QVariant stands for "save nothing". A membership without a gradeName still shows
    // the invitation, even when it has a grade.
    void membershipText_data()
    {
        QTest::addColumn<QVariant>("membership");
        QTest::addColumn<QString>("text");
        QTest::newRow("none stored") << QVariant() << "开通会员";
        QTest::newRow("no grade name") << QVariant(QVariantMap{{"grade", 100}}) << "开通会员";
        // Month and day are written without zero padding: 2025, 3 and 7 become "2025.3.7到期".
        QTest::newRow("grade with end date") << QVariant(
            QVariantMap{{"gradeName", "PLUS会员"}, {"endDate", QVariantMap{{"year", 2025}, {"month", 3}, {"day", 7}}}})
                                             << "2025.3.7到期";
        // With a grade name but no end date the row still shows a date, its three parts all 0.
        QTest::newRow("grade without end date") << QVariant(QVariantMap{{"gradeName", "体验会员"}}) << "0.0.0到期";
    }
    void membershipText()
    {
        QFETCH(QVariant, membership);
        QFETCH(QString, text);
        // Membership saved by an earlier data row would otherwise still be in the defaults.
        // Removing it before the page is built gives the same starting text each time, which is
        // checked before anything is saved.
        NSUserDefaults::standardUserDefaults()->removeObjectForKey("Membership");
        TQUserVC page;
        page.view();
        auto *member = qobject_cast<TQUserInfoOneCell *>(page.userInfoView()->viewAtRow(1));
        QCOMPARE(member->openM()->findChild<TQBaseTextField *>()->stringValue(), QStringLiteral("开通会员"));
        if (membership.isValid())
            TQUserManager::shared()->saveUserMembership(membership.toMap());
        // Posted after the save, so that the row finds the new membership when it refreshes. The
        // "none stored" case posts it as well, to show that a refresh without data keeps the
        // invitation.
        NSNotificationCenter::defaultCenter()->postNotificationName("LoginSuccessFixDate");
        QCOMPARE(member->openM()->findChild<TQBaseTextField *>()->stringValue(), text);
    }

    // The expiry date shows whole, before the arrow, and over the hovered row the text has no
    // box of its own: the row's hover colour is all around it.
    void expiryShowsWholeOnTheRow()
    {
        TQUserManager::shared()->saveUserMembership(
            QVariantMap{{"gradeName", "PLUS会员"},
                        {"endDate", QVariantMap{{"year", 2026}, {"month", 12}, {"day", 23}}}});
        TQUserVC page;
        page.view()->show();
        // The text's position and size are measured below, so the page must be on screen and laid
        // out first.
        QVERIFY(QTest::qWaitForWindowExposed(page.view()));
        auto *member = qobject_cast<TQUserInfoOneCell *>(page.userInfoView()->viewAtRow(1));
        TQBaseTextField *text = member->openM()->tapText();
        QCOMPARE(text->stringValue(), QStringLiteral("2026.12.23到期"));
        // The text sits inside openM(), so its origin is mapped to the row's coordinates before it
        // is compared with the row's width.
        const QRect shown(text->mapTo(member, QPoint(0, 0)), text->size());
        // The width needed is measured in the field's own font; on failure the actual width is
        // printed.
        QVERIFY2(shown.width() >= text->fontMetrics().horizontalAdvance(text->stringValue()),
                 qPrintable(QString::number(shown.width())));
        // In a row 260 wide the text must end before x = 226 (260 - 16 - 18) and, by the next
        // check, start after x = 76.
        QVERIFY(shown.right() < member->width() - 16 - 18); // left of the arrow
        QVERIFY(shown.left() > 16 + 60);                    // right of the title
        hover(member, true);
        const QImage row = member->grab().toImage();
        const QRgb hoverColour = QColor(100, 100, 100).rgb();
        // The four corners of this box lie outside the glyphs, so a background painted by the text
        // or its container would show there in place of the hover colour.
        const QRect box(member->openM()->geometry());
        for (const QPoint &p : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
            QCOMPARE(QColor(row.pixel(p)), QColor(hoverColour));
        hover(member, false);
    }

    // Log-out stores the empty user before telling anyone, leaves the membership to the sidebar,
    // tells the service nothing, and the next request goes out with an empty user id.
    void logOutStoresNobody()
    {
        storeUser();
        TQUserManager::shared()->saveUserMembership(QVariantMap{{"gradeName", "PLUS会员"}});
        TQUserVC page;
        page.view();
        // Neither the stored id nor the empty string, so an observer that was not called cannot
        // pass for one that saw an empty user.
        QString seenId = "unread";
        int posts = 0;
        // A separate observer object lets this registration be removed alone, before the locals
        // its lambda captures by reference go out of scope.
        QObject observer;
        NSNotificationCenter::defaultCenter()->addObserver(&observer, "LogoutSuccess", [&](const NSNotification &) {
            ++posts;
            seenId = TQUserManager::shared()->getUserInfo()->coraWaveId;
        });
        service.clearRequests();
        // Created after the page is built and right before the press, so the count of 0 below is
        // about the log-out.
        cwtest::NetworkWatch net;
        press(page.userInfoView()->viewAtRow(4));
        NSNotificationCenter::defaultCenter()->removeObserver(&observer);
        QCOMPARE(posts, 1);
        QCOMPARE(seenId, QString());
        QCOMPARE(page.userInfoView()->selectedRow(), -1);
        // Reads the defaults directly, so the check covers what was written there and not just the
        // manager's current object.
        const QVariantMap stored = NSUserDefaults::standardUserDefaults()->dictionaryForKey("user");
        QCOMPARE(stored.value("coraWaveId").toString(), QString());
        QCOMPARE(stored.value("userName").toString(), QString());
        QCOMPARE(stored.value("id").toLongLong(), 0);
        QCOMPARE(TQUserManager::shared()->getUserMembership()->gradeName, QStringLiteral("PLUS会员"));
        QCOMPARE(net.sentToAny(), 0);

        // The reply does not matter, so both callbacks are empty; this call exists to make the app
        // send a request whose header can be read.
        TQHttpTool::request_GetExperienceCouponsSuccess([](const QJsonObject &) {}, [](const HTTPError &) {});
        QTRY_COMPARE(service.requests("streaming/member/get_user_available_experience_coupons").size(), 1);
        const QJsonObject header =
            service.requests("streaming/member/get_user_available_experience_coupons").first().envelopeHeader();
        // The key has to be sent with an empty string; leaving it out of the header is not
        // accepted.
        QVERIFY(header.contains("coraWaveId"));
        QCOMPARE(header.value("coraWaveId"), QJsonValue(QString()));
    }

    // "优惠券" makes a new coupon page the main page, dropping the open overlays.
    void couponsReplaceTheMainPage()
    {
        TQUserVC page;
        page.view();
        TQInterfaceSkipManager *router = TQInterfaceSkipManager::shared();
        // One overlay of each sort is put in first, so the press has something to drop.
        router->insertAboverMainVC(std::make_shared<TQViewController>());
        router->insertAboverVC(std::make_shared<TQViewController>());
        press(page.userInfoView()->viewAtRow(2));
        QCOMPARE(router->upVcs().size(), 0);
        QCOMPARE(router->mainVcs().size(), 1);
        // Holding this pointer keeps the first page alive, so the second page cannot reuse its
        // address and the inequality below proves a new object.
        const auto first = std::dynamic_pointer_cast<TQCouponVC>(router->mainVcs().first());
        QVERIFY(first);
        press(page.userInfoView()->viewAtRow(2));
        QVERIFY(router->mainVcs().first() != first);
        QCOMPARE(page.userInfoView()->selectedRow(), -1);
    }
};

CW_TEST_MAIN(TestUserPopover)
#include "tst_userpopover.moc"
