// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// A list row view that keeps a play button at its right edge, or refuses any button.
#include <QWidget>

class NSCusTableRowView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    void setIsAppear(bool appear) { m_isAppear = appear; }
    bool isAppear() const { return m_isAppear; }

protected:
    // Stands for the row view's subview-added notification.
    void childEvent(QChildEvent *event) override;

private:
    bool m_isAppear = false;
};
