#pragma once
#include <QDialog>
#include <QList>
#include <functional>

class QLabel;
class QHBoxLayout;
class QPushButton;

// A modal alert: a message, an icon for its style and buttons. Buttons stand right to left in the
// order they were added; the first one is the default (Return). runModal() answers the index of
// the pressed button (0 = first added), or -1 when the alert was closed otherwise.
class TQAlertPresenter : public QDialog
{
    Q_OBJECT
public:
    enum Style { Informational, Warning, Critical };

    explicit TQAlertPresenter(QWidget *parent = nullptr);

    void setMessageText(const QString &text);
    QString messageText() const;
    void setAlertStyle(Style style);
    Style alertStyle() const { return m_style; }
    QPushButton *addButtonWithTitle(const QString &title);
    // Buttons in the order they were added.
    QList<QPushButton *> buttons() const { return m_buttons; }

    int runModal();

    // Called with every alert once it is on screen; tests use it to press a button or a key.
    using Hook = std::function<void(TQAlertPresenter *)>;
    static void setTestHook(Hook hook);

    // The alert being shown, if any.
    static TQAlertPresenter *current();

private:
    void applyStyleIcon();

    QLabel *m_icon;
    QLabel *m_message;
    QHBoxLayout *m_buttonRow;
    QList<QPushButton *> m_buttons;
    Style m_style = Warning;
    int m_pressed = -1;
};
