#pragma once
// A label for names that may be cut off: underlined, with the full text as tooltip, while
// the pointer is over it.
#include "foundation/TQBaseTextField.h"

class TQLineTextField : public TQBaseTextField
{
    Q_OBJECT
public:
    explicit TQLineTextField(QWidget *parent = nullptr);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void showUnderline(int style);
};
