#include "account/TQUserVC.h"

#include "foundation/TQUserManager.h"
#include "foundation/ViewLayer.h"
#include "platform/NSNotificationCenter.h"

#include <QPushButton>

TQUserVC::TQUserVC() = default;

void TQUserVC::viewDidLoad()
{
    TQViewController::viewDidLoad();
    view()->resize(260, 185);
    ViewLayer::setBackgroundColor(view(), QColor(59, 59, 59));
    auto *out = new QPushButton(QStringLiteral("退出登录"), view());
    out->setObjectName(QStringLiteral("logoutRow"));
    out->setGeometry(0, 185 - 48, 260, 48);
    connect(out, &QPushButton::clicked, this, &TQUserVC::logout);
}

void TQUserVC::logout()
{
    TQUserManager::shared()->logOut();
    NSNotificationCenter::defaultCenter()->postNotificationName(QStringLiteral("LogoutSuccess"));
}
