/*
 * Draws a view's shadow from a separate sibling widget. The constructor copies the view's window
 * colour, puts the shadow effect on the plate and installs it as an event filter on the view; each
 * relevant event then leads to follow(), which copies the view's state afresh.
 */
#include "foundation/TQShadowPlate.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>

TQShadowPlate::TQShadowPlate(QWidget *view, const QColor &color, qreal blurRadius, const QPointF &offset)
    : QWidget(view->parentWidget())
    , m_view(view)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Opaque in the view's own colour, so that its shadow is the view's rectangle.
    QColor fill = view->palette().color(QPalette::Window);
    fill.setAlpha(255);
    QPalette p = palette();
    p.setColor(QPalette::Window, fill);
    setPalette(p);
    setAutoFillBackground(true);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(color);
    shadow->setBlurRadius(blurRadius);
    shadow->setOffset(offset);
    setGraphicsEffect(shadow);
    view->installEventFilter(this);
    // Beside a view with no parent yet, it has none either and goes with the view.
    connect(view, &QObject::destroyed, this, &QObject::deleteLater);
    follow();
}

bool TQShadowPlate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view) {
        switch (event->type()) {
        case QEvent::ParentChange:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            follow();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TQShadowPlate::follow()
{
    // The pointer clears itself when the view is destroyed, which can be before the plate's
    // deferred deletion has run.
    if (!m_view)
        return;
    QWidget *parent = m_view->parentWidget();
    if (parent != parentWidget())
        setParent(parent);
    setGeometry(m_view->geometry());
    if (parent) {
        stackUnder(m_view);
        // setParent() hides a widget, so visibility is set again here. isHidden() tells an
        // explicit hide from a parent that is merely not shown yet.
        setVisible(!m_view->isHidden());
    } else {
        // Without a parent the plate would be a window of its own.
        hide();
    }
}
