/*
 * Points the client at a freshly started local service, swaps the saved session, and records what
 * the client reports back. startService() has to run before requests are made, since it stores the
 * base URL they use. Recorder's callbacks count into a shared Outcome, while Feedback follows the
 * transport's signals by request number.
 */
#include "helper_NetFixture.h"

#include "foundation/TQUserManager.h"
#include "net/HTTPWorker.h"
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
    TQUserManager::shared()->saveUserInfo(QVariantMap{{QStringLiteral("coraWaveId"), coraWaveId},
                                                      {QStringLiteral("userName"), QStringLiteral("tester")}});
}

void logOut()
{
    TQUserManager::shared()->saveUserInfo(QVariantMap{});
}

HTTPTool::Success Recorder::success() const
{
    // The callback holds its own share of the Outcome, so a late reply still has somewhere to
    // write after the Recorder is gone.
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

Feedback::Feedback()
{
    HTTPWorker *transport = HTTPWorker::shared();
    connect(transport, &HTTPWorker::spinnerRequestStarted, this, [this](quint64 request) {
        if (m_seen.contains(request))
            ++m_strays;
        m_seen.insert(request);
        m_up.insert(request);
    });
    connect(transport, &HTTPWorker::spinnerRequestEnded, this, [this](quint64 request) {
        if (!m_up.remove(request))
            ++m_strays;
    });
    connect(transport, &HTTPWorker::loginRequired, this, [this] { ++m_refusals; });
}

void Feedback::clear()
{
    // m_seen is kept, so a number started again after a clear still counts as a stray.
    m_up.clear();
    m_strays = 0;
    m_refusals = 0;
}

} // namespace nettest
