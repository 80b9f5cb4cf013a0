/*
 * Fills a frame widget with one colour underneath its content. installBehind makes the view a
 * child of the frame and also its event filter, through which the view copies the frame's size at
 * each resize.
 */
#include "player/bar/TQSliderPopView.h"

#include <QEvent>
#include <QPainter>

TQSliderPopView::TQSliderPopView(const QRect &frame, QWidget *parent) : TQBaseView(frame, parent)
{
}

void TQSliderPopView::setCurrentColor(const QColor &color)
{
    m_currentColor = color;
    update();
}

void TQSliderPopView::paintEvent(QPaintEvent *event)
{
    TQBaseView::paintEvent(event);
    QPainter p(this);
    p.fillRect(rect(), m_currentColor);
}

bool TQSliderPopView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The event is passed on, so the frame still handles its own resize.
    return TQBaseView::eventFilter(watched, event);
}

TQSliderPopView *TQSliderPopView::installBehind(QWidget *frameView, const QColor &color)
{
    if (!frameView)
        return nullptr;
    auto *v = new TQSliderPopView(frameView->rect(), frameView);
    v->setCurrentColor(color);
    v->setAttribute(Qt::WA_TransparentForMouseEvents);
    frameView->installEventFilter(v);
    // A new child starts on top of its siblings and would cover the content.
    v->lower();
    v->show();
    return v;
}
