/*
 * Draws the volume as a white fill standing on the bottom of a bar and turns a mouse press into a
 * new volume. A press moves the fill, stores the volume and then posts a notification, on which
 * QXAudioEngine reads the store again. The wanted fill height is kept in a field, so a resize can
 * lay the fill out anew.
 */
#include "player/bar/TQVolumnView.h"

#include "foundation/TQUserManager.h"
#include "foundation/ViewLayer.h"
#include "platform/NSNotificationCenter.h"
#include "player/bar/TQSliderPopView.h"

#include <QMouseEvent>

TQVolumnView::TQVolumnView(QWidget *parent) : TQBaseView(parent)
{
    ViewLayer::setBackgroundColor(this, QColor(100, 100, 100));

    m_progressView = new QWidget(this);
    // Lets a press on the white part reach the bar's own handler.
    m_progressView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_progressView->setStyleSheet(QStringLiteral("background:white;border-radius:5px;"));

    float v = TQUserManager::shared()->getVolumn();
    if (v > 1) {
        v = 1;
        TQUserManager::shared()->saveVolumn(v);
    }
    // Size first: setFill places the fill from the current height.
    resize(7, kBarHeight);
    setFill(kBarHeight * double(v));
}

int TQVolumnView::fillHeight() const
{
    return m_progressView->height();
}

void TQVolumnView::setFill(double h)
{
    m_fill = h;
    // Our coordinates grow downwards; the fill stands on the bottom edge.
    const int hi = int(h);
    m_progressView->setGeometry(0, height() - hi, width(), hi);
}

void TQVolumnView::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    setFill(m_fill);
}

void TQVolumnView::mousePressEvent(QMouseEvent *event)
{
    // Height above the bottom edge; inside the bar that is 0..128.
    const double y = double(height()) - event->position().y();
    setFill(y);
    // A press at y = 32 in a bar 128 high gives 96 / 128 = 0.75.
    const float v = float(y / kBarHeight);
    TQUserManager::shared()->saveVolumn(v);
    NSNotificationCenter::defaultCenter()->postNotificationName(QStringLiteral("ChangeVolume"), nullptr,
                                                                {{QStringLiteral("object"), v}});
    event->accept();
}

void TQVolumnView::showEvent(QShowEvent *event)
{
    TQBaseView::showEvent(event);
    // Nothing is installed while the bar or its direct parent is the window itself.
    if (!m_backInstalled && window() != this && window() != parentWidget()) {
        m_backInstalled = true;
        TQSliderPopView::installBehind(window(), QColor(59, 59, 59));
    }
}
