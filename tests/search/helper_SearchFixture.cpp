/*
 * Sets up the process for the search tests and reads back what they sent. One function starts the
 * local service and points the app's defaults at it, another gives app and service the same user,
 * and the last collects logged request contents.
 */
#include "helper_SearchFixture.h"

#include "LocalServiceStack.h"
#include "controls/TQRequestFeedback.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQUserManager.h"
#include "platform/NSUserDefaults.h"
#include "platform/TQAlertPresenter.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioQueue.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonObject>
#include <QPushButton>

bool searchfixture::start(LocalService &service, SliceServer &slices, QStringList *alerts)
{
    if (!QDir().mkpath(TQAppConfig::streamCachePath()))
        return false;
    cwaudio::NullAudioQueue::install(cwaudio::NullAudioQueue::Clock::Virtual, false);
    cwaudio::AudioDevice::setNominalSampleRateOverride(96000);
    if (!LocalServiceStack::start(service, slices))
        return false;
    // The address is read only after the stack has started, since the service's port is picked
    // then.
    NSUserDefaults::standardUserDefaults()->setObject(service.baseUrl(), QStringLiteral("APIBaseURL"));
    // What the program shows of its requests: the spinner and the login alert.
    static auto *feedback = new TQRequestFeedback(qApp);
    Q_UNUSED(feedback)
    TQAlertPresenter::setTestHook([alerts](TQAlertPresenter *a) {
        // The hook stays installed after this function returns and keeps the raw pointer, so the
        // list must live as long as alerts can appear; null just skips the recording.
        if (alerts)
            *alerts << a->messageText();
        if (!a->buttons().isEmpty())
            a->buttons().first()->click();
    });
    return true;
}

void searchfixture::logIn(LocalService &service)
{
    TQUserManager::shared()->saveUserInfo(QJsonObject{{"coraWaveId", "u-search"}, {"userName", "searcher"}});
    service.withContext([](ServiceContext &ctx) {
        // The id has to equal the one saved above, or the membership would land on a different
        // user.
        ctx.state.user(QStringLiteral("u-search"), ctx.catalogue).membership = QJsonObject{{"grade", 0}};
    });
}

QList<QJsonObject> searchfixture::contents(const LocalService &service, const QString &endpoint)
{
    QList<QJsonObject> out;
    for (const ServiceRequest &r : service.requests(endpoint))
        out << r.content();
    return out;
}
