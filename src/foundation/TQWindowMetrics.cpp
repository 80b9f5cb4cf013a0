/*
 * Remembers one registered window and answers size questions from its frame. The QPointer turns
 * null when that window is destroyed, so the width then reads 0.
 */
#include "foundation/TQWindowMetrics.h"

namespace {
QPointer<QWidget> &registered()
{
    static QPointer<QWidget> window;
    return window;
}
} // namespace

void TQWindowMetrics::setMainWindow(QWidget *window)
{
    registered() = window;
}

QWidget *TQWindowMetrics::mainWindow()
{
    return registered().data();
}

int TQWindowMetrics::mainWindowWidth()
{
    QWidget *w = registered().data();
    return w ? w->frameGeometry().width() : 0;
}

bool TQWindowMetrics::isLargeWindow()
{
    return mainWindowWidth() == kLargeWidth;
}
