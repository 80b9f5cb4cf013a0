#pragma once
// One row of the "其他" tab: a label and its value on one line, both grey at 14.
#include "foundation/TQBaseTextField.h"

#include <QPointer>
#include <QWidget>

class TQSingleDetailItem : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 650;
    static constexpr int kHeight = 40;
    static constexpr int kLabelWidth = 120;

    explicit TQSingleDetailItem(QWidget *parent = nullptr);

    TQBaseTextField *leftName() const { return m_leftName; }
    TQBaseTextField *rightName() const { return m_rightName; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<TQBaseTextField> m_leftName;
    QPointer<TQBaseTextField> m_rightName;
};
