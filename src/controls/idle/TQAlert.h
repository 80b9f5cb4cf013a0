// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// An alert window: a title strip with a close button, and a message.
#include "foundation/NSWindowController.h"

#include <QStringList>

class QAbstractButton;
class TQBaseTextField;

class TQAlert : public NSWindowController
{
    Q_OBJECT
public:
    // The button titles are accepted and not shown.
    TQAlert(const QString &title, const QString &message, const QStringList &buttons, QObject *parent = nullptr);

    void closeTheWindow();

    TQBaseTextField *titleField() const { return m_title; }
    TQBaseTextField *messageField() const { return m_message; }
    QAbstractButton *closeButton() const { return m_close; }

    static constexpr int kStripHeight = 50;

protected:
    NSWindow *loadWindow() override;

private:
    TQBaseTextField *m_title = nullptr;
    TQBaseTextField *m_message = nullptr;
    QAbstractButton *m_close = nullptr;
};
