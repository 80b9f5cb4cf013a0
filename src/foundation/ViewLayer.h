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
// Rounds the background's corners (0: square again); the colour stays as set before or after.
void setCornerRadius(QWidget *view, int radius);
int cornerRadius(const QWidget *view);
// A line of the width and colour along the edge, following the rounded corners (0: none).
void setBorder(QWidget *view, int width, const QColor &color);
int borderWidth(const QWidget *view);
QColor borderColor(const QWidget *view);
} // namespace ViewLayer
