#include "foundation/TQAlerts.h"

#include "platform/TQAlertPresenter.h"

void TQAlerts::showAlertWithMsg(const QString &msg)
{
    TQAlertPresenter alert;
    alert.setMessageText(msg);
    alert.setAlertStyle(TQAlertPresenter::Informational);
    alert.addButtonWithTitle(QStringLiteral("好的"));
    alert.runModal();
}

void TQAlerts::showAlertWithMsg(const QString &msg, const std::function<void()> &success)
{
    int pressed = -1;
    {
        TQAlertPresenter alert;
        alert.setMessageText(msg);
        alert.setAlertStyle(TQAlertPresenter::Critical);
        alert.addButtonWithTitle(QStringLiteral("确定"));
        alert.addButtonWithTitle(QStringLiteral("取消"));
        pressed = alert.runModal();
    }
    if (pressed == 0 && success)
        success();
}

void TQAlerts::showDeviceFullAlertWithMsg(const QString &msg, const std::function<void()> &success)
{
    int pressed = -1;
    {
        TQAlertPresenter alert;
        alert.setMessageText(msg);
        alert.setAlertStyle(TQAlertPresenter::Critical);
        alert.addButtonWithTitle(QStringLiteral("取消"));
        alert.addButtonWithTitle(QStringLiteral("登陆"));
        pressed = alert.runModal();
    }
    if (pressed == 1 && success)
        success();
}
