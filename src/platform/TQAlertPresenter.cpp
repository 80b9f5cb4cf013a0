/*
 * Builds a modal dialog from a message, a style icon and buttons, and turns the pressed button
 * into a result. A click stores the button's index in m_pressed and accepts the dialog, which ends
 * the exec() inside runModal(). Buttons are therefore added before runModal(). The test hook and
 * the alert being shown are shared by all alerts; the latter is a QPointer, so it goes null if the
 * alert is destroyed.
 */
#include "platform/TQAlertPresenter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {
TQAlertPresenter::Hook &testHook()
{
    static TQAlertPresenter::Hook hook;
    return hook;
}
QPointer<TQAlertPresenter> &currentAlert()
{
    static QPointer<TQAlertPresenter> alert;
    return alert;
}
} // namespace

TQAlertPresenter::TQAlertPresenter(QWidget *parent) : QDialog(parent ? parent : QApplication::activeWindow())
{
    setWindowTitle(QString());
    setModal(true);
    m_icon = new QLabel(this);
    m_message = new QLabel(this);
    m_message->setWordWrap(true);
    // Plain text shows markup in a message, such as <b>, as it was typed.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setMinimumWidth(220);

    auto *top = new QHBoxLayout;
    top->addWidget(m_icon, 0, Qt::AlignTop);
    top->addWidget(m_message, 1);
    m_buttonRow = new QHBoxLayout;
    // This stretch is item 0 and pushes the buttons to the right; addButtonWithTitle() inserts at
    // 1 and relies on it. Adding A, then B gives stretch, B, A.
    m_buttonRow->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(m_buttonRow);
    applyStyleIcon();
}

void TQAlertPresenter::setMessageText(const QString &text)
{
    m_message->setText(text);
}

QString TQAlertPresenter::messageText() const
{
    return m_message->text();
}

void TQAlertPresenter::setAlertStyle(Style style)
{
    m_style = style;
    applyStyleIcon();
}

void TQAlertPresenter::applyStyleIcon()
{
    QStyle::StandardPixmap sp = QStyle::SP_MessageBoxWarning;
    if (m_style == Informational)
        sp = QStyle::SP_MessageBoxInformation;
    else if (m_style == Critical)
        sp = QStyle::SP_MessageBoxCritical;
    m_icon->setPixmap(style()->standardIcon(sp).pixmap(48, 48));
}

QPushButton *TQAlertPresenter::addButtonWithTitle(const QString &title)
{
    auto *button = new QPushButton(title, this);
    const int index = int(m_buttons.size());
    m_buttons.append(button);
    // Each new button goes to the left of the ones before it.
    m_buttonRow->insertWidget(1, button);
    if (index == 0) {
        button->setDefault(true);
        button->setAutoDefault(true);
        button->setFocus();
    } else {
        // Dialog buttons are auto-default unless told otherwise; a focused later button would then
        // take Return from the first one.
        button->setAutoDefault(false);
    }
    connect(button, &QPushButton::clicked, this, [this, index] {
        m_pressed = index;
        accept();
    });
    return button;
}

int TQAlertPresenter::runModal()
{
    // Closing the alert or pressing Escape leaves this -1, also when the alert is run a second
    // time.
    m_pressed = -1;
    currentAlert() = this;
    if (testHook()) {
        QPointer<TQAlertPresenter> self(this);
        // The zero timer fires inside the event loop of exec(), when the alert is already visible.
        // The hook is tested again there because it may have been cleared since.
        QTimer::singleShot(0, this, [self] {
            if (self && self->isVisible() && testHook())
                testHook()(self);
        });
    }
    exec();
    // Another alert run in the meantime may have replaced the pointer; only our own is cleared.
    if (currentAlert() == this)
        currentAlert() = nullptr;
    return m_pressed;
}

void TQAlertPresenter::setTestHook(Hook hook)
{
    testHook() = std::move(hook);
}

TQAlertPresenter *TQAlertPresenter::current()
{
    return currentAlert();
}
