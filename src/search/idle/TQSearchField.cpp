/*
 * A line edit that reports gaining the keyboard and finishing its editing. Focus news goes to the
 * delegate and then to the notification centre; the end of editing goes to the delegate alone.
 */
#include "search/idle/TQSearchField.h"

#include "platform/NSNotificationCenter.h"
#include "search/SearchLog.h"

#include <QDebug>
#include <QFocusEvent>

const char *const MyControlDidBecomeFirstResponderNotification = "MyControlDidBecomeFirstResponderNotification";

TQSearchField::TQSearchField(QWidget *parent) : QLineEdit(parent)
{
    setClearButtonEnabled(true);
    // Qt emits editingFinished on Return as well as on loss of focus, so the delegate can hear of
    // an end while the field still has the keyboard.
    connect(this, &QLineEdit::editingFinished, this, &TQSearchField::textDidEndEditing);
}

bool TQSearchField::becomeFirstResponder()
{
    const bool took = isEnabled() && focusPolicy() != Qt::NoFocus && isVisible();
    // Cleared before setFocus, because focusInEvent can run inside that call and set it. A field
    // that already has the focus gets no new event, so the announcement is then made below.
    m_focusInSeen = false;
    if (took)
        setFocus(Qt::OtherFocusReason);
    // Told once either way: by the focus event, or here when none came.
    if (!m_focusInSeen)
        announceFirstResponder();
    return took;
}

void TQSearchField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    m_focusInSeen = true;
    announceFirstResponder();
}

void TQSearchField::announceFirstResponder()
{
    const QString name = QString::fromLatin1(MyControlDidBecomeFirstResponderNotification);
    if (m_delegate)
        m_delegate->controlDidBecomeFirstResponder(name, this);
    NSNotificationCenter::defaultCenter()->postNotificationName(name, this);
    qCDebug(cwSearch) << "becomeFirstResponder";
}

void TQSearchField::textDidEndEditing()
{
    qCDebug(cwSearch) << "textDidEndEditing:";
    if (m_delegate)
        m_delegate->searchFieldDidEndEditing(this);
}

void TQSearchField::searchFieldDidStartSearching()
{
    qCDebug(cwSearch) << "searchFieldDidStartSearching:";
}

void TQSearchField::searchFieldDidEndSearching()
{
    qCDebug(cwSearch) << "searchFieldDidEndSearching:";
}

void TQSearchField::textDidBeginEditing()
{
    qCDebug(cwSearch) << "textDidBeginEditing:";
}
