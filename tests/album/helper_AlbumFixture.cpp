/*
 * Prepares the app-wide state the album tests run on: the data folder, the service address, the
 * stored user and the main window.
 */
#include "helper_AlbumFixture.h"

#include "foundation/TQAppConfig.h"
#include "foundation/TQUserManager.h"
#include "foundation/TQWindowMetrics.h"
#include "platform/NSUserDefaults.h"

#include <QDir>
#include <QJsonObject>

bool albumfixture::startService(LocalService &service)
{
    // The data folder holds the database the queue saves into.
    if (!QDir().mkpath(TQAppConfig::streamCachePath()) || !service.start(0))
        return false;
    NSUserDefaults::standardUserDefaults()->setObject(service.baseUrl(), QStringLiteral("APIBaseURL"));
    return true;
}

void albumfixture::logIn(const QString &user)
{
    // No name saves an empty user over whoever was stored.
    if (user.isEmpty())
        TQUserManager::shared()->saveUserInfo(QJsonObject{});
    else
        TQUserManager::shared()->saveUserInfo(QJsonObject{{"coraWaveId", user}, {"userName", "tester"}});
}

std::unique_ptr<QWidget> albumfixture::mainWindowOfWidth(int width)
{
    auto w = std::make_unique<QWidget>();
    w->resize(width, 800);
    // Gets a plain pointer; the caller owns the window and must keep it while layouts depend on
    // it.
    TQWindowMetrics::setMainWindow(w.get());
    return w;
}
