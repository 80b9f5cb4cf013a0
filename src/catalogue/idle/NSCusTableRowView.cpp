/*
 * Looks at each child after it is added and, if it is a button, either gives it the play icon at
 * the right edge or deletes it, depending on the flag.
 */
#include "catalogue/idle/NSCusTableRowView.h"

#include "platform/NSImage.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QPointer>
#include <QTimer>

void NSCusTableRowView::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    if (event->type() != QEvent::ChildAdded)
        return;
    // The child is not fully made when it is added: look at it once it is.
    QPointer<QObject> child = event->child();
    // The guarded pointer becomes null if the child dies first, and with the row as context the
    // call is dropped if the row does. The flag and the child's parent are checked as they stand
    // when the timer fires.
    QTimer::singleShot(0, this, [this, child] {
        auto *button = qobject_cast<QAbstractButton *>(child.data());
        if (!button || button->parentWidget() != this)
            return;
        if (!m_isAppear) {
            button->deleteLater();
            return;
        }
        button->setGeometry(width() - 50, (height() - 50) / 2, 50, 50);
        button->setIcon(QIcon(NSImage::imageNamed(QStringLiteral("icn_general_play3"))));
        button->setProperty("alternateImage", QStringLiteral("play"));
    });
}
