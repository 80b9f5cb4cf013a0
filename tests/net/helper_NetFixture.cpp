#include "helper_NetFixture.h"

#include "foundation/TQUserManager.h"
#include "platform/NSUserDefaults.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace nettest {

bool startService(LocalService &service)
{
    if (!service.start(0))
        return false;
    NSUserDefaults::standardUserDefaults()->setObject(service.baseUrl(), QStringLiteral("APIBaseURL"));
    return true;
}

void logIn(const QString &coraWaveId)
{
    TQUserManager::shared()->saveUserInfo(
        QVariantMap{{QStringLiteral("coraWaveId"), coraWaveId}, {QStringLiteral("userName"), QStringLiteral("tester")}});
}

void logOut()
{
    TQUserManager::shared()->saveUserInfo(QVariantMap{});
}

HTTPTool::Success Recorder::success() const
{
    auto o = outcome;
    return [o](const QJsonObject &reply) {
        ++o->successes;
        o->reply = reply;
        o->allOnMainThread = o->allOnMainThread && QThread::currentThread() == qApp->thread();
    };
}

HTTPTool::Failure Recorder::failure() const
{
    auto o = outcome;
    return [o](const HTTPError &error) {
        ++o->failures;
        o->error = error;
        o->allOnMainThread = o->allOnMainThread && QThread::currentThread() == qApp->thread();
    };
}

} // namespace nettest
