#include "foundation/ViewLayer.h"
#include <QPalette>
#include <QWidget>

namespace ViewLayer {

void setBackgroundColor(QWidget *view, const QColor &color)
{
    if (!view)
        return;
    QPalette pal = view->palette();
    pal.setColor(QPalette::Window, color);
    view->setPalette(pal);
    view->setAutoFillBackground(true);
}

QColor backgroundColor(const QWidget *view)
{
    if (!view || !view->autoFillBackground())
        return {};
    return view->palette().color(QPalette::Window);
}

bool hasLayer(const QWidget *view)
{
    return view && view->autoFillBackground();
}

} // namespace ViewLayer
