#pragma once
// Keeps a child view's frame tied to its parent's bounds, without a layout on the parent
// (so siblings added later still lie on top, and the parent's own layout is left alone).
#include <QMargins>
#include <QRect>
#include <functional>
class QWidget;

namespace ViewConstraints {
// Adds child to parent (on top of its other children), shows it and keeps it filling
// parent's bounds inset by margins.
void pinEdges(QWidget *child, QWidget *parent, const QMargins &margins = {});
// The same with any frame worked out from the parent's bounds (a frame may reach past them).
void pinFrame(QWidget *child, QWidget *parent, std::function<QRect(const QRect &parentBounds)> frame);
// Takes the view out of its superview (it is hidden and kept alive).
void removeFromSuperview(QWidget *view);
} // namespace ViewConstraints
