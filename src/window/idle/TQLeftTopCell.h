// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// A list item with two outlets set by whoever lays it out; no behaviour of its own.
#include "foundation/TQBaseTextField.h"

#include <QPointer>
#include <QWidget>

class TQLeftTopCell : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    QWidget *tishi() const { return m_tishi; }
    void setTishi(QWidget *view) { m_tishi = view; }
    TQBaseTextField *name() const { return m_name; }
    void setName(TQBaseTextField *field) { m_name = field; }

private:
    QPointer<QWidget> m_tishi;
    QPointer<TQBaseTextField> m_name;
};
