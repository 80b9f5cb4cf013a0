// What the launched program shows of its service requests, in its own window: the home page's
// layout request puts the network spinner over the content area until its reply is in, and a
// heart clicked while nobody is logged in raises the alert "请登录" and sends nothing.
#include "NetworkWatch.h"
#include "TestHome.h"
#include "WindowPointer.h"

#include "LocalService.h"
#include "app/AppDelegate.h"
#include "controls/TQButton.h"
#include "foundation/TQMainViewController.h"
#include "foundation/TQTableView.h"
#include "foundation/TQUserManager.h"
#include "home/TQRecommendController.h"
#include "home/TQRecommendView.h"
#include "home/TQSingleSongCell.h"
#include "home/TQSingleSongItem.h"
#include "platform/NSUserDefaults.h"
#include "platform/TQAlertPresenter.h"
#include "platform/TQProgressHUD.h"
#include "window/TQFirstMenuController.h"

#include <QPushButton>
#include <QScrollBar>

namespace {
const QString kHome = QStringLiteral("streaming/home/get");

QWidget *content()
{
    return TQMainViewController::shared()->view();
}
QList<TQProgressHUD *> spinners()
{
    QList<TQProgressHUD *> out;
    for (TQProgressHUD *h : TQProgressHUD::HUDsForView(content()))
        if (h->mode() == TQProgressHUD::Indeterminate && !h->isHiding())
            out << h;
    return out;
}
TQSingleSongItem *firstSingle()
{
    TQRecommendController *home = TQFirstMenuController::shared()->recommendController();
    TQTableView *table = home ? home->recommendView()->recommendView() : nullptr;
    for (int r = 0; table && r < table->numberOfRows(); ++r)
        if (auto *cell = qobject_cast<TQSingleSongCell *>(table->viewAtRow(r))) {
            auto *row = qobject_cast<TQSingleSongItem *>(cell->musicList()->itemAt(0));
            if (!row)
                return nullptr;
            // Scrolled as the user would, until the row stands near the page's top.
            QScrollBar *bar = table->verticalScrollBar();
            bar->setValue(bar->value() + row->mapTo(table->viewport(), QPoint()).y() - 100);
            return row;
        }
    return nullptr;
}
} // namespace

class LaunchFeedbackTest : public QObject
{
    Q_OBJECT
    LocalService m_service;
    AppDelegate m_delegate;
    QStringList m_alerts;

private slots:
    void initTestCase()
    {
        QVERIFY(m_service.start(0));
        NSUserDefaults::standardUserDefaults()->setObject(m_service.baseUrl(), QStringLiteral("APIBaseURL"));
        TQAlertPresenter::setTestHook([this](TQAlertPresenter *a) {
            m_alerts << a->messageText();
            a->buttons().first()->click();
        });
    }

    void homeRequestsSpinnerLastsUntilItsReply()
    {
        cwtest::NetworkWatch net;
        m_delegate.applicationDidFinishLaunching();
        // The home page asks for its layout as the window is built: the spinner is up over the
        // content area before any reply can have been handled, and goes once it has.
        QCOMPARE(net.sent(kHome), 1);
        QCOMPARE(spinners().size(), 1);
        QVERIFY(spinners().first()->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(m_delegate.mainWindowController->window()));
        QVERIFY(net.waitDelivered(kHome));
        QVERIFY(spinners().isEmpty());
    }

    void loggedOutHeartAsksForALogin()
    {
        TQUserManager::shared()->saveUserInfo(QJsonObject{});
        TQSingleSongItem *row = nullptr;
        QTRY_VERIFY((row = firstSingle()));
        cwtest::moveTo(row, row->rect().center());
        QTRY_VERIFY(row->likeBtn()->isVisible());
        cwtest::NetworkWatch net;
        cwtest::clickCentre(row->likeBtn());
        QCOMPARE(m_alerts, QStringList{QStringLiteral("请登录")});
        QCOMPARE(net.sent(QStringLiteral("streaming/music/follow")), 0);
    }
};

CW_TEST_MAIN(LaunchFeedbackTest)
#include "tst_launchfeedback.moc"
