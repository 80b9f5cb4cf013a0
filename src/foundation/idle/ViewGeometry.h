// Idle: only idle classes use this (see CONTRIBUTING.md).
#pragma once
// Single components of a view's frame (its geometry in the superview). Every setter reads the
// frame once, changes one component and writes the whole frame back once.
// `top` is origin y and `bottom` origin y + height, whatever the superview's orientation.
#include <QPointF>
#include <QSizeF>
class QWidget;

namespace ViewGeometry {
QPointF origin(const QWidget *view);
void setOrigin(QWidget *view, const QPointF &origin);
QSizeF size(const QWidget *view);
void setSize(QWidget *view, const QSizeF &size);
double width(const QWidget *view);
void setWidth(QWidget *view, double width);
double height(const QWidget *view);
double top(const QWidget *view);
void setTop(QWidget *view, double top);
double left(const QWidget *view);
void setLeft(QWidget *view, double left);
double bottom(const QWidget *view);
void setBottom(QWidget *view, double bottom);
double right(const QWidget *view);
void setRight(QWidget *view, double right);
} // namespace ViewGeometry
