// Idle: only idle classes use this (see CONTRIBUTING.md).
#pragma once
// A view with its own background that carries a menu type number.
#include <QWidget>

class TQMenuView : public QWidget
{
    Q_OBJECT
public:
    explicit TQMenuView(int menuType, QWidget *parent = nullptr);

    int menuType() const { return m_menuType; }

private:
    int m_menuType;
};
