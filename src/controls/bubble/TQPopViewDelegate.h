#pragma once
// Told which row of a bubble menu was picked.
#include <QString>

class QWidget;

class TQPopViewDelegate
{
public:
    virtual ~TQPopViewDelegate() = default;
    virtual void popView(QWidget *view, qint64 index, const QString &string) = 0;
};
