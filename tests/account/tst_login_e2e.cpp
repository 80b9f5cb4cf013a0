// From the login type window to sound: a login through the service's phone page, then the
// sidebar's membership, the next request's user id, and a streamed track that plays.
#include "EventLoopWait.h"
#include "TestHome.h"
#include "helper_WebFixture.h"

#include "LocalServiceStack.h"
#include "account/TQLoginTypeWC.h"
#include "account/TQLoginWebWC.h"
#include "controls/web/YWebView.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQUserManager.h"
#include "models/TQLocalMusicModel.h"
#include "platform/NSNotificationCenter.h"
#include "platform/TQAlertPresenter.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioQueue.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlayerVC.h"
#include "slices/SliceServer.h"
#include "window/TQMainMenuView.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QSignalSpy>

class TestLoginE2E : public QObject
{
    Q_OBJECT
    LocalService service;
    SliceServer slices{nullptr};
    QObject observer;
    int logins = 0;
    int requestsAtLogin = -1;
    QStringList alerts;

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(TQAppConfig::streamCachePath()));
        cwaudio::NullAudioQueue::install(cwaudio::NullAudioQueue::Clock::Virtual, true);
        cwaudio::AudioDevice::setNominalSampleRateOverride(96000);
        QVERIFY(webtest::startService(service));
        QVERIFY(LocalServiceStack::attachSlices(service, slices));
        TQAlertPresenter::setTestHook([this](TQAlertPresenter *a) {
            alerts << a->messageText();
            a->buttons().first()->click();
        });
        TQUserManager::shared()->saveUserInfo(QVariantMap{});
        // Told before the sidebar, so the count is taken before the sidebar asks anything.
        NSNotificationCenter::defaultCenter()->addObserver(&observer, "LoginSuccess", [this](const NSNotification &) {
            ++logins;
            requestsAtLogin = service.requestCount();
        });
        TQMainMenuView::shared(); // the sidebar listens for logins from here on
        TQPlayerVC::shared();     // and the player for the queue's play requests
    }

    void loginThenMembershipThenSound()
    {
        TQLoginTypeWC wc;
        QSignalSpy reloaded(&wc, &TQLoginTypeWC::listReloaded);
        wc.makeKeyAndOrderFront();
        QVERIFY(reloaded.wait(20000));
        wc.window()->findChild<QPushButton *>("phoneLogin")->click();
        auto *web = qobject_cast<TQLoginWebWC *>(wc.loginWebWC());
        QVERIFY(web);
        QSignalSpy reads(web, &TQLoginPageWC::pageRead);
        QVERIFY(reads.wait(30000));
        webtest::evaluate(web->webView()->page(), "document.getElementById('phone').value='13700002222'; "
                                                  "document.getElementById('f').submit();");
        CW_TRY_COMPARE(logins, 1, 30000);
        QVERIFY(!wc.window()->isVisible() && !web->window()->isVisible());
        const QString id = QStringLiteral("cw-13700002222");
        QCOMPARE(TQUserManager::shared()->getUserInfo()->coraWaveId, id);

        // The next request of the request layer (a POST with the envelope) carries the new user.
        const auto nextPost = [this] {
            const QList<ServiceRequest> all = service.requests();
            for (qsizetype i = requestsAtLogin; i < all.size(); ++i)
                if (all.at(i).method == QLatin1String("POST"))
                    return all.at(i);
            return ServiceRequest();
        };
        CW_TRY_VERIFY(!nextPost().method.isEmpty(), 20000);
        QCOMPARE(nextPost().endpoint, QString("streaming/member/get_basic_info"));
        QCOMPARE(nextPost().coraWaveId(), id);

        // The sidebar fetched and shows the membership.
        CW_TRY_COMPARE(TQMainMenuView::shared()->memberLb()->stringValue(), QStringLiteral("Corawave会员"), 20000);
        QVERIFY(!TQMainMenuView::shared()->plusImage()->isHidden());
        QVERIFY(!TQMainMenuView::shared()->plusImage()->pixmap().isNull());
        QTRY_VERIFY(TQUserManager::shared()->getUserMembership());
        QCOMPARE(TQUserManager::shared()->getUserMembership()->gradeName, QStringLiteral("会员"));
        QCOMPARE(TQMainMenuView::shared()->nameLb()->stringValue(), QStringLiteral("用户2222"));

        // A streamed track now plays with the user's rights.
        auto track = std::make_shared<TQLocalMusicModel>();
        track->musicId = 3000000001;
        track->title = QStringLiteral("Aria");
        TQPlayListInstance::sharedInstance()->addSongs({track}, 0, true);
        CW_TRY_VERIFY(cwaudio::NullAudioQueue::last() && cwaudio::NullAudioQueue::last()->recorded().size() > 4 * 4096,
                      30000);
        const QList<ServiceRequest> index = service.requests("streaming/play/get_segment_index");
        QVERIFY(!index.isEmpty());
        QCOMPARE(index.first().coraWaveId(), id);
        QVERIFY2(alerts.isEmpty(), qPrintable(alerts.join('|')));
        TQPlayerVC::shared()->stopPlayNow();
    }
};

CW_WEB_TEST_MAIN(TestLoginE2E)
#include "tst_login_e2e.moc"
