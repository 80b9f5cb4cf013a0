// The launch makes every long-lived object it reaches itself, in its order, before anything asks
// for one: nothing is made on first use, and each shared() answers the object handed to the
// objects that stand on it.
#include "TestHome.h"

#include "LocalService.h"
#include "app/AppDelegate.h"
#include "db/TQDBHelper.h"
#include "net/HTTPWorker.h"
#include "platform/NSUserDefaults.h"
#include "platform/TQLongLived.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlaybackSession.h"
#include "player/TQPlayerVC.h"
#include "window/TQMainMenuView.h"
#include "window/TQMainWindowController.h"

class AppObjectsTest : public QObject
{
    Q_OBJECT
    LocalService m_service;
    AppDelegate m_delegate;

private slots:
    void initTestCase()
    {
        QVERIFY(m_service.start(0));
        NSUserDefaults::standardUserDefaults()->setObject(m_service.baseUrl(), QStringLiteral("APIBaseURL"));
    }

    void launchMakesWhatItReaches()
    {
        QCOMPARE(TQLongLivedTrace::madeOnFirstUseCount(), 0);
        m_delegate.applicationDidFinishLaunching();
        QVERIFY(QTest::qWaitForWindowExposed(m_delegate.mainWindowController->window()));
        // The home page's first reply has been handled as well.
        QTRY_VERIFY(!m_service.requests(QStringLiteral("streaming/home/get")).isEmpty());
        QCOMPARE(TQLongLivedTrace::madeOnFirstUseCount(), 0);

        QCOMPARE(m_delegate.mainWindowController, TQMainWindowController::shared());
        TQPlayerVC *bar = TQPlayerVC::shared();
        QCOMPARE(m_delegate.mainWindowController->playerVC(), bar);
        QCOMPARE(bar->session(), TQPlaybackSession::shared());
        QCOMPARE(bar->session()->queue(), TQPlayListInstance::sharedInstance());
        QCOMPARE(TQMainMenuView::shared()->window(), static_cast<QWidget *>(m_delegate.mainWindowController->window()));
        QVERIFY(TQDBHelper::shared()->queue());
        QVERIFY(HTTPWorker::shared());
        QCOMPARE(TQLongLivedTrace::madeOnFirstUseCount(), 0);
    }
};

CW_TEST_MAIN(AppObjectsTest)
#include "tst_appobjects.moc"
