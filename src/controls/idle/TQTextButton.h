// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// A text-only clickable label for interface files; a mouse-down tells its delegate.
#include "foundation/TQBaseTextField.h"

class TQTextButtonDelegate
{
public:
    virtual ~TQTextButtonDelegate() = default;
    virtual void textButtonClick() = 0;
};

class TQTextButton : public TQBaseTextField
{
    Q_OBJECT
public:
    explicit TQTextButton(QWidget *parent = nullptr);

    // Makes a "发现音乐" label in "Source Han Serif SC" 18, white; the colour arguments are
    // accepted and not used.
    static TQTextButton *Button(QObject *button, const QColor &textNormalColor, const QColor &hoverColor,
                                const QColor &selectedColor, TQTextButtonDelegate *delegate);

    // Stored only: what they should do is not settled.
    QColor normalColor, hoverColor, selectedColor;
    QString clickAction;

    void setDelegate(TQTextButtonDelegate *delegate) { m_delegate = delegate; }
    TQTextButtonDelegate *delegate() const { return m_delegate; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    TQTextButtonDelegate *m_delegate = nullptr;
};
