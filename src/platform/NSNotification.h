#pragma once
#include <QPointer>
#include <QString>
#include <QVariantMap>

// One posted notification: its name, the object that posted it (may be gone by delivery time)
// and the user-info map.
struct NSNotification
{
    QString name;
    QPointer<QObject> object;
    QVariantMap userInfo;
};
