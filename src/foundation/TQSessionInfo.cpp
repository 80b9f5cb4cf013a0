/*
 * Answers three stateless questions, each from one outside source: the system clock, the machine's
 * hardware id and the shared user manager.
 */
#include "foundation/TQSessionInfo.h"

#include "foundation/TQUserManager.h"
#include "platform/TQHardwareUUID.h"

#include <QDateTime>

QString TQSessionInfo::GetCurrentTime()
{
    // The format rounds to the nearest second: 1700000000600 ms gives "1700000001".
    return QString::asprintf("%0.f", double(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
}

QString TQSessionInfo::getHardwareUUID()
{
    return TQHardwareUUID::thisMachine();
}

bool TQSessionInfo::isLoginedByUserId()
{
    return TQUserManager::shared()->isLoggedIn();
}
