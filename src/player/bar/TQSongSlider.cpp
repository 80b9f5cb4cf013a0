#include "player/bar/TQSongSlider.h"

#include "platform/NSImage.h"

#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <cmath>

TQSongSlider::TQSongSlider(QWidget *parent) : QWidget(parent)
{
    m_backgroundImageView = new QLabel(this);
    m_backgroundImageView->setPixmap(NSImage::imageNamed(QStringLiteral("fill-2")));
    m_backgroundImageView->setScaledContents(true);
    m_leftImageView = new QLabel(this);
    m_leftImageView->setPixmap(NSImage::imageNamed(QStringLiteral("beforeknob")));
    m_leftImageView->setScaledContents(true);
    m_leftImageView->setGeometry(0, 0, 0, 3);
    // The drawn line is the bar's: a pointer moving over it moves the tooltip.
    m_backgroundImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_leftImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    setMouseTracking(true);
}

QString TQSongSlider::timeStrFromDuration(qint64 seconds)
{
    const qint32 t = qint32(seconds);
    return QString::asprintf("%02d:%02d", t / 60, t % 60);
}

void TQSongSlider::setFloatValue(float value)
{
    if (std::isnan(value))
        value = 0;
    if (value == m_floatValue)
        return;
    m_floatValue = value;
    placeProgress();
}

void TQSongSlider::placeProgress()
{
    m_leftImageView->setGeometry(0, height() / 2 - 1, int(double(width()) * double(m_floatValue)), 3);
}

void TQSongSlider::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_backgroundImageView->setGeometry(0, (height() - 3) / 2, width(), 3);
    placeProgress();
}

void TQSongSlider::mousePressEvent(QMouseEvent *event)
{
    if (width() <= 0)
        return;
    const double v = event->position().x() / double(width());
    setFloatValue(float(v));
    if (m_delegate)
        m_delegate->sliderMoved();
}

void TQSongSlider::enterEvent(QEnterEvent *event)
{
    hoverAt(event->position().x());
}

void TQSongSlider::mouseMoveEvent(QMouseEvent *event)
{
    hoverAt(event->position().x());
}

void TQSongSlider::leaveEvent(QEvent *)
{
    m_tooltip.close();
}

void TQSongSlider::hoverAt(double x)
{
    if (width() <= 0)
        return;
    // The time a click here lands on, as the player says; else the share of the duration.
    const double lands = m_delegate ? m_delegate->landingSeconds(x / double(width())) : -1;
    const qint64 seconds = lands >= 0 ? qint64(lands) : qint64(double(songDuration()) * x / double(width()));
    // The anchor lies 2 up from the line's lower edge, on its top row: the tooltip stands on
    // the line and leaves all of it to the pointer.
    const QRect line = m_backgroundImageView->geometry();
    m_tooltip.showAt(timeStrFromDuration(seconds), int(x), line.bottom() - 2);
}
