#pragma once
// A "layer-backed" view here is a widget that paints its own background colour.
#include <QColor>
class QWidget;

namespace ViewLayer {
// Paints the view's whole background in the colour (alpha honoured).
void setBackgroundColor(QWidget *view, const QColor &color);
// The colour set above; invalid when the view paints no background of its own.
QColor backgroundColor(const QWidget *view);
bool hasLayer(const QWidget *view);
} // namespace ViewLayer
