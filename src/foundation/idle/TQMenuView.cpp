#include "foundation/idle/TQMenuView.h"

TQMenuView::TQMenuView(int menuType, QWidget *parent) : QWidget(parent), m_menuType(menuType)
{
    // Layer-backed with no colour given: it paints its (clear) background itself.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::transparent);
    setPalette(pal);
}
