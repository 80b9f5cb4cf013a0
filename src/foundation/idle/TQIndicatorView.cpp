/*
 * Shows a rotating image centred on a dark widget. Starting and stopping only show and hide the
 * inner image widget; its show and hide events run the timer, so nothing ticks while it is hidden.
 */
#include "foundation/idle/TQIndicatorView.h"
#include "foundation/FoundationLog.h"
#include "foundation/ViewLayer.h"
#include "platform/NSImage.h"
#include <QPainter>
#include <QTimer>

namespace {

// Shows the image turning by a step at each tick while visible.
class SpinningImageView : public QWidget
{
public:
    explicit SpinningImageView(QWidget *parent) : QWidget(parent)
    {
        m_image = NSImage::imageNamed(QStringLiteral("loading"), QSize(100, 100));
        m_timer.setInterval(80);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            // Twelve steps of 30 degrees at 80 ms make a full turn in 960 ms; the remainder keeps
            // the angle between 0 and 330.
            m_angle = (m_angle + 30) % 360;
            update();
        });
    }
    int angle() const { return m_angle; }

protected:
    void showEvent(QShowEvent *) override { m_timer.start(); }
    void hideEvent(QHideEvent *) override { m_timer.stop(); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Moving the origin to the centre makes the rotation turn about the middle; the image is
        // then drawn from minus half its size.
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(m_angle);
        p.drawPixmap(QRectF(-width() / 2.0, -height() / 2.0, width(), height()), m_image, QRectF(m_image.rect()));
    }

private:
    QPixmap m_image;
    QTimer m_timer;
    int m_angle = 0;
};

} // namespace

TQIndicatorView::TQIndicatorView(QWidget *parent) : QWidget(parent)
{
    ViewLayer::setBackgroundColor(this, QColor(40, 40, 40));
    m_indicatorImageView = new SpinningImageView(this);
    m_indicatorImageView->resize(100, 100);
    setAttribute(Qt::WA_Hover);
}

// Under a hidden ancestor the show event, and with it the timer, waits until that ancestor is
// shown.
void TQIndicatorView::startAni()
{
    m_indicatorImageView->show();
}

void TQIndicatorView::stopAni()
{
    m_indicatorImageView->hide();
}

void TQIndicatorView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The 100 matches the size set in the constructor: a 300 by 200 view puts the image at (100,
    // 50).
    m_indicatorImageView->move((width() - 100) / 2, (height() - 100) / 2);
}

void TQIndicatorView::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    qCDebug(cwFoundation).noquote() << "---1";
}
