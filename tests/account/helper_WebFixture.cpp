/*
 * Starts the local service, stores its address as the application's API base, and reads back the
 * recorded member events and the stored user.
 */
#include "helper_WebFixture.h"

#include "platform/NSUserDefaults.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>

namespace webtest {

bool startService(LocalService &service)
{
    // If either start fails, the stored address is left untouched.
    if (!service.start(0) || !service.startSecondOrigin(0))
        return false;
    NSUserDefaults::standardUserDefaults()->setObject(service.baseUrl(), QStringLiteral("APIBaseURL"));
    return true;
}

QList<QJsonObject> memberRecords(const LocalService &service, const QString &event)
{
    QList<QJsonObject> out;
    for (const ServiceRequest &r : service.requests(QStringLiteral("streaming_pc/members_area/record"))) {
        QJsonObject o = r.json.toObject();
        o.insert(QStringLiteral("host"), QString::fromLatin1(r.header("Host")));
        // An empty event name keeps every record; otherwise a record lacking an "event" string is
        // dropped.
        if (event.isEmpty() || o.value(QStringLiteral("event")).toString() == event)
            out.append(o);
    }
    return out;
}

QVariantMap storedUser()
{
    return NSUserDefaults::standardUserDefaults()->dictionaryForKey(QStringLiteral("user"));
}

} // namespace webtest
