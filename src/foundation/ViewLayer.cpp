/*
 * Gives any widget a background colour, rounded corners and a border without subclassing it. The
 * colour sits in the palette's Window role and the other settings in dynamic properties on the
 * widget. Square backgrounds are left to Qt's auto-fill, while a radius or border installs an
 * event filter that paints just ahead of the widget. Colour and radius can be set in either order,
 * as both setters choose again between auto-fill and the filter.
 */
#include "foundation/ViewLayer.h"
#include <QEvent>
#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace {

constexpr char kRadius[] = "cwLayerCornerRadius";
constexpr char kLayer[] = "cwLayer";
constexpr char kBorderWidth[] = "cwLayerBorderWidth";
constexpr char kBorderColor[] = "cwLayerBorderColor";

// Paints a rounded background and the border before the view paints itself: a filled
// rectangle would show square corners, so auto-fill stays off for rounded views.
class RoundedBackground : public QObject
{
public:
    explicit RoundedBackground(QWidget *view) : QObject(view) { view->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            auto *view = static_cast<QWidget *>(watched);
            const int radius = ViewLayer::cornerRadius(view);
            // A rounded view that was never given a background gets no fill here, only its border
            // if it has one.
            if (radius > 0 && view->property(kLayer).toBool()) {
                QPainter p(view);
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(Qt::NoPen);
                p.setBrush(view->palette().color(QPalette::Window));
                p.drawRoundedRect(QRectF(view->rect()), radius, radius);
            }
            const int border = ViewLayer::borderWidth(view);
            if (border > 0) {
                QPainter p(view);
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(QPen(ViewLayer::borderColor(view), border));
                p.setBrush(Qt::NoBrush);
                // A pen is centred on its path, so the rectangle shrinks by half the width to keep
                // the border inside the view: a width of 3 insets each side by 1.5.
                const qreal half = border / 2.0;
                p.drawRoundedRect(QRectF(view->rect()).adjusted(half, half, -half, -half), radius, radius);
            }
        }
        // The event goes on to the view, whose own painting lands on top of the background and
        // border.
        return false;
    }
};

constexpr char kPainter[] = "cwLayerRoundedPainter";

} // namespace

namespace ViewLayer {

void setBackgroundColor(QWidget *view, const QColor &color)
{
    if (!view)
        return;
    QPalette pal = view->palette();
    pal.setColor(QPalette::Window, color);
    view->setPalette(pal);
    view->setProperty(kLayer, true);
    view->setAutoFillBackground(cornerRadius(view) <= 0);
    view->update();
}

QColor backgroundColor(const QWidget *view)
{
    if (!hasLayer(view))
        return {};
    return view->palette().color(QPalette::Window);
}

bool hasLayer(const QWidget *view)
{
    // Rounded views have auto-fill off, so the stored flag is what tells that they have a
    // background.
    return view && (view->autoFillBackground() || (cornerRadius(view) > 0 && view->property(kLayer).toBool()));
}

namespace {
void ensurePainter(QWidget *view)
{
    // One filter serves both rounding and border, and a second would paint everything twice. It
    // stays for the view's life and paints nothing once radius and border are back at 0.
    if (!view->property(kPainter).toBool()) {
        new RoundedBackground(view);
        view->setProperty(kPainter, true);
    }
}
} // namespace

void setCornerRadius(QWidget *view, int radius)
{
    if (!view)
        return;
    view->setProperty(kRadius, qMax(0, radius));
    if (radius > 0)
        ensurePainter(view);
    // A view that already auto-fills is taken over here too, so its palette colour gets the round
    // corners. A radius of 0 hands the fill back to Qt.
    if (view->autoFillBackground() || view->property(kLayer).toBool()) {
        view->setProperty(kLayer, true);
        view->setAutoFillBackground(radius <= 0);
    }
    view->update();
}

int cornerRadius(const QWidget *view)
{
    return view ? view->property(kRadius).toInt() : 0;
}

void setBorder(QWidget *view, int width, const QColor &color)
{
    if (!view)
        return;
    view->setProperty(kBorderWidth, qMax(0, width));
    view->setProperty(kBorderColor, color);
    if (width > 0)
        ensurePainter(view);
    view->update();
}

int borderWidth(const QWidget *view)
{
    return view ? view->property(kBorderWidth).toInt() : 0;
}

QColor borderColor(const QWidget *view)
{
    return view ? view->property(kBorderColor).value<QColor>() : QColor();
}

} // namespace ViewLayer
