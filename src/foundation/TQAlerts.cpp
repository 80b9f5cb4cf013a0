#include "foundation/TQAlerts.h"

#include "platform/TQAlertPresenter.h"

#include <QStringList>

namespace {
// Shows the alert until a button is pressed and answers which. The alert is gone before the
// caller acts on the answer (which may raise another).
int runAlert(const QString &msg, TQAlertPresenter::Style style, const QStringList &buttons)
{
    TQAlertPresenter alert;
    alert.setMessageText(msg);
    alert.setAlertStyle(style);
    for (const QString &title : buttons)
        alert.addButtonWithTitle(title);
    return alert.runModal();
}
} // namespace

void TQAlerts::showAlertWithMsg(const QString &msg)
{
    runAlert(msg, TQAlertPresenter::Informational, {QStringLiteral("好的")});
}

void TQAlerts::showAlertWithMsg(const QString &msg, const std::function<void()> &success)
{
    if (runAlert(msg, TQAlertPresenter::Critical, {QStringLiteral("确定"), QStringLiteral("取消")}) == 0 && success)
        success();
}

void TQAlerts::showDeviceFullAlertWithMsg(const QString &msg, const std::function<void()> &success)
{
    if (runAlert(msg, TQAlertPresenter::Critical, {QStringLiteral("取消"), QStringLiteral("登陆")}) == 1 && success)
        success();
}
