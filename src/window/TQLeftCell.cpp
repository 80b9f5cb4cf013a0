/*
 * Draws a menu row from an icon, a name and a mark at the left edge, and swaps icon, text colour
 * and mark together on selection. A left press only calls the owner's handler; the row does not
 * select itself, so the owner has to call setIsSelected.
 */
#include "window/TQLeftCell.h"

#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "platform/NSImage.h"
#include "window/TQMenuRows.h"

#include <QLabel>
#include <QMouseEvent>

TQLeftCell::TQLeftCell(QWidget *parent) : QWidget(parent)
{
    ViewLayer::setBackgroundColor(this, TQMenuRows::normalColor());
    m_menuImage = new QLabel(this);
    m_menuName = new QLabel(this);
    m_menuName->setTextFormat(Qt::PlainText);
    m_menuName->setFont(TQTool::FontSize(18));
    m_menuName->setStyleSheet(QStringLiteral("color: white;"));
    m_menuMark = new QWidget(this);
    ViewLayer::setBackgroundColor(m_menuMark, TQMenuRows::accentColor());
    m_menuMark->hide();
    resize(240, 48);
}

void TQLeftCell::showImage(const QString &name)
{
    // The name is kept beside the picture, since a pixmap cannot tell which image it was made
    // from.
    m_shownImage = name;
    m_menuImage->setPixmap(NSImage::imageNamed(name, QSize(24, 24)));
}

// Draws the normal picture at once, whatever the selection state, so it belongs in the setup of a
// row before it is selected.
void TQLeftCell::setNormalImageName(const QString &name)
{
    m_normalImageName = name;
    showImage(name);
}

void TQLeftCell::setIsSelected(bool selected)
{
    m_selected = selected;
    showImage(selected ? m_selectedImageName : m_normalImageName);
    m_menuName->setStyleSheet(selected ? QStringLiteral("color: rgb(215,171,114);") : QStringLiteral("color: white;"));
    m_menuMark->setVisible(selected);
}

void TQLeftCell::mousePressEvent(QMouseEvent *event)
{
    // The base handler is not called, so the press stays accepted here and does not travel on to
    // the parent.
    if (event->button() == Qt::LeftButton && clicked)
        clicked();
}

void TQLeftCell::enterEvent(QEnterEvent *)
{
    if (!m_selected)
        ViewLayer::setBackgroundColor(this, TQMenuRows::hoverColor());
}

void TQLeftCell::leaveEvent(QEvent *)
{
    ViewLayer::setBackgroundColor(this, TQMenuRows::normalColor());
}

void TQLeftCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_menuMark->setGeometry(0, (height() - 24) / 2, 3, 24);
    m_menuImage->setGeometry(24, (height() - 24) / 2, 24, 24);
    // Starts 8 after the icon, which ends at 48, and leaves 40 free on the right: a 240 wide row
    // gives a label 144 wide.
    m_menuName->setGeometry(56, (height() - 24) / 2, width() - 56 - 40, 24);
}
