/*
 * Sets the scene for the song-list tests: it stores the local service's address as the app's API
 * base URL, writes or blanks the user record, shows the content area and collects alert texts.
 * startService has to succeed before a test sends requests, and alerts() fills up only once
 * installAlertHook has run. The alert list and the app's singletons outlive a single test, so the
 * test classes reset what they rely on in init().
 */
#include "helper_SongListFixture.h"

#include "controls/TQRequestFeedback.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQMainViewController.h"
#include "foundation/TQUserManager.h"
#include "foundation/TQWindowMetrics.h"
#include "platform/NSUserDefaults.h"
#include "platform/TQAlertPresenter.h"
#include "platform/TQProgressHUD.h"
#include "player/TQPlayListInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonObject>
#include <QPushButton>

bool songlistfixture::startService(LocalService &service)
{
    // The data folder holds the database the queue and the played list go into.
    if (!QDir().mkpath(TQAppConfig::streamCachePath()) || !service.start(0))
        return false;
    // Stored after start(0), because the port, and with it the base URL, is not settled before.
    NSUserDefaults::standardUserDefaults()->setObject(service.baseUrl(), QStringLiteral("APIBaseURL"));
    // What the program shows of its requests: the spinner and the login alert.
    static auto *feedback = new TQRequestFeedback(qApp);
    Q_UNUSED(feedback)
    return true;
}

void songlistfixture::showContentArea()
{
    QWidget *content = TQMainViewController::shared()->view();
    content->resize(1000, 700);
    content->show();
}

void songlistfixture::logIn()
{
    TQUserManager::shared()->saveUserInfo(QJsonObject{{"coraWaveId", kUser}, {"userName", "tester"}});
}

void songlistfixture::logOut()
{
    TQUserManager::shared()->saveUserInfo(QJsonObject{});
}

std::unique_ptr<QWidget> songlistfixture::mainWindowOfWidth(int width)
{
    auto w = std::make_unique<QWidget>();
    w->resize(width, 800);
    TQWindowMetrics::setMainWindow(w.get());
    return w;
}

QStringList songlistfixture::queueTitles()
{
    QStringList out;
    for (const auto &s : TQPlayListInstance::sharedInstance()->songsArr())
        out << s->title;
    return out;
}

QStringList &songlistfixture::alerts()
{
    static QStringList list;
    return list;
}

void songlistfixture::installAlertHook()
{
    TQAlertPresenter::setTestHook([](TQAlertPresenter *a) {
        // The text is recorded before the click answers the alert, while the alert is still there
        // to be read.
        alerts() << a->messageText();
        a->buttons().first()->click();
    });
}
