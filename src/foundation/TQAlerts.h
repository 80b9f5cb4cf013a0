#pragma once
// The modal alerts. Main thread only.
#include <QString>
#include <functional>

class TQAlerts
{
public:
    static void showAlertWithMsg(const QString &msg);                                       // "好的"
    static void showAlertWithMsg(const QString &msg, const std::function<void()> &success); // "确定" "取消"
    static void showDeviceFullAlertWithMsg(const QString &msg, const std::function<void()> &success); // "取消" "登陆"
};
