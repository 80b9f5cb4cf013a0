// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// One line of text filling the view.
#include <QWidget>

class TQBaseTextField;

class TQMenuCell : public QWidget
{
    Q_OBJECT
public:
    explicit TQMenuCell(const QRect &frame, QWidget *parent = nullptr);

    TQBaseTextField *name() const { return m_name; }
    void setContent(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TQBaseTextField *m_name = nullptr;
};
