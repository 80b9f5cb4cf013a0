// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// A field that takes the keyboard focus and keeps it; its key-ups reach the search delegate.
#include "foundation/TQBaseTextField.h"

class TQKeyDownTextField : public TQBaseTextField
{
    Q_OBJECT
public:
    explicit TQKeyDownTextField(QWidget *parent = nullptr);

protected:
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
};
