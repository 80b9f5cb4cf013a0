/*
 * Accepts mouse presses and releases without acting on them, which stops Qt from passing them to
 * the parent widget. Only the constructor without a frame sets the dark background.
 */
#include "foundation/TQBaseView.h"
#include "foundation/ViewLayer.h"
#include <QMouseEvent>

TQBaseView::TQBaseView(QWidget *parent) : QWidget(parent)
{
    ViewLayer::setBackgroundColor(this, QColor(40, 40, 40));
    setToolTip(QString());
}

TQBaseView::TQBaseView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
}

void TQBaseView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

// The release belongs to the press that stopped here.
void TQBaseView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void TQBaseView::enterEvent(QEnterEvent *event)
{
    event->accept();
}

void TQBaseView::leaveEvent(QEvent *event)
{
    event->accept();
}
