// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// A search field that tells when it takes the keyboard and when its editing ends.
#include <QLineEdit>

extern const char *const MyControlDidBecomeFirstResponderNotification;

class TQSearchField;

class TQSearchFieldDelegate
{
public:
    virtual ~TQSearchFieldDelegate() = default;
    virtual void controlDidBecomeFirstResponder(const QString &notification, QObject *object)
    {
        Q_UNUSED(notification);
        Q_UNUSED(object);
    }
    virtual void searchFieldDidEndEditing(TQSearchField *field) { Q_UNUSED(field); }
};

class TQSearchField : public QLineEdit
{
    Q_OBJECT
public:
    explicit TQSearchField(QWidget *parent = nullptr);
    void setDelegate(TQSearchFieldDelegate *delegate) { m_delegate = delegate; }
    TQSearchFieldDelegate *delegate() const { return m_delegate; }

    // Takes the keyboard; the notification goes out whether or not it could.
    bool becomeFirstResponder();
    void textDidEndEditing();
    void searchFieldDidStartSearching();
    void searchFieldDidEndSearching();
    void textDidBeginEditing();

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    void announceFirstResponder();
    TQSearchFieldDelegate *m_delegate = nullptr;
    bool m_focusInSeen = false;
};
