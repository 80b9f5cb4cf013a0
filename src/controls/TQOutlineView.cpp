/*
 * Replaces the tree's branch drawing with an up or down arrow. One hidden checkable button serves
 * as the source of both icons: drawBranches() sets its state for each row and paints the matching
 * pixmap.
 */
#include "controls/TQOutlineView.h"

#include "platform/NSImage.h"

#include <QPainter>

TQOutlineView::TQOutlineView(QWidget *parent) : QTreeView(parent)
{
}

// Returns null for identifiers other than the disclosure key. The button is made at the first
// request and reused; the viewport owns it.
QWidget *TQOutlineView::makeViewWithIdentifier(const QString &identifier, QObject *)
{
    if (identifier != NSOutlineViewDisclosureButtonKey)
        return nullptr;
    if (!m_disclosure) {
        m_disclosure = new QPushButton(viewport());
        m_disclosure->setCheckable(true);
        m_disclosure->hide(); // drawn into each row's branch area, never shown itself
    }
    QIcon icon;
    icon.addPixmap(NSImage::imageNamed(QStringLiteral("icn_button_dropdown_down_normal")), QIcon::Normal, QIcon::Off);
    icon.addPixmap(NSImage::imageNamed(QStringLiteral("icn_button_dropdown_up_normal")), QIcon::Normal, QIcon::On);
    m_disclosure->setIcon(icon);
    m_disclosure->setFlat(true);
    m_disclosure->setText(QString());
    return m_disclosure;
}

// The base class is not called, so rows get neither branch lines nor the style's own indicator,
// and a row without children gets nothing.
void TQOutlineView::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    if (!model() || !model()->hasChildren(index))
        return;
    // Painting is const, but the first call may have to create the button.
    auto *self = const_cast<TQOutlineView *>(this);
    auto *button = qobject_cast<QPushButton *>(self->makeViewWithIdentifier(NSOutlineViewDisclosureButtonKey, self));
    if (!button)
        return;
    // On while expanded: the up arrow.
    button->setChecked(isExpanded(index));
    const int side = qMin(indentation(), rect.height());
    const QPixmap arrow = button->icon().pixmap(QSize(side, side), QIcon::Normal,
                                                button->isChecked() ? QIcon::On : QIcon::Off);
    // The arrow is centred in the last indentation step, beside the row's content. The + 1 makes
    // up for right() being the last pixel inside the rectangle. With a 40 x 16 rectangle at 0, 0
    // and an indentation of 20, the side is 16 and x is 39 - 20 + 1 + 2 = 22.
    const QRect target(rect.right() - indentation() + 1 + (indentation() - side) / 2,
                       rect.top() + (rect.height() - side) / 2, side, side);
    painter->drawPixmap(target, arrow);
}
