/*
 * Reads and changes parts of a widget's geometry in doubles, although Qt stores whole pixels. The
 * setters pass the full frame through write, which does the rounding, so a value read back may
 * differ from the one set. A null view is tolerated throughout: setters return at once and getters
 * give a default.
 */
#include "foundation/idle/ViewGeometry.h"
#include <QWidget>
#include <cmath>

namespace {
int wholePx(double v)
{
    return int(std::lround(v));
}
void write(QWidget *view, double x, double y, double w, double h)
{
    // A negative size becomes 0, while a negative position is kept, since a view may start outside
    // its parent.
    view->setGeometry(wholePx(x), wholePx(y), qMax(0, wholePx(w)), qMax(0, wholePx(h)));
}
} // namespace

namespace ViewGeometry {

QPointF origin(const QWidget *view)
{
    return view ? QPointF(view->geometry().topLeft()) : QPointF();
}
QSizeF size(const QWidget *view)
{
    // For a null view this is an invalid size, -1 by -1, not 0 by 0.
    return view ? QSizeF(view->geometry().size()) : QSizeF();
}
double width(const QWidget *view)
{
    return view ? view->geometry().width() : 0;
}
double height(const QWidget *view)
{
    return view ? view->geometry().height() : 0;
}
double top(const QWidget *view)
{
    return view ? view->geometry().y() : 0;
}
double left(const QWidget *view)
{
    return view ? view->geometry().x() : 0;
}
double bottom(const QWidget *view)
{
    return top(view) + height(view);
}
// One past the last column, unlike QRect::right(), which is one less.
double right(const QWidget *view)
{
    return left(view) + width(view);
}

void setOrigin(QWidget *view, const QPointF &o)
{
    if (!view)
        return;
    const QRect f = view->geometry();
    write(view, o.x(), o.y(), f.width(), f.height());
}

void setSize(QWidget *view, const QSizeF &s)
{
    if (!view)
        return;
    const QRect f = view->geometry();
    write(view, f.x(), f.y(), s.width(), s.height());
}

void setWidth(QWidget *view, double w)
{
    if (!view)
        return;
    const QRect f = view->geometry();
    write(view, f.x(), f.y(), w, f.height());
}

void setTop(QWidget *view, double t)
{
    if (!view)
        return;
    const QRect f = view->geometry();
    write(view, f.x(), t, f.width(), f.height());
}

void setLeft(QWidget *view, double l)
{
    if (!view)
        return;
    const QRect f = view->geometry();
    write(view, l, f.y(), f.width(), f.height());
}

void setBottom(QWidget *view, double b)
{
    if (!view)
        return;
    const QRect f = view->geometry();
    // Moves the view and keeps its height: with a height of 30, a bottom of 100 puts the top at
    // 70.
    write(view, f.x(), b - f.height(), f.width(), f.height());
}

void setRight(QWidget *view, double r)
{
    if (!view)
        return;
    const QRect f = view->geometry();
    // The width stays and the view moves, as in setBottom.
    write(view, r - f.width(), f.y(), f.width(), f.height());
}

} // namespace ViewGeometry
