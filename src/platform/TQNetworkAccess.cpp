/*
 * Makes a manager with its fallbacks already set, so they hold from its first request on.
 */
#include "platform/TQNetworkAccess.h"

#include <QNetworkAccessManager>

QNetworkAccessManager *TQNetworkAccess::makeManager(QObject *parent)
{
    auto *manager = new QNetworkAccessManager(parent);
    manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    manager->setTransferTimeout(kIdleBackstopMs);
    return manager;
}
