// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// Stretched copies of an image that keep its caps; the image itself is not changed.
#include <QImage>
#include <QMarginsF>
#include <QPixmap>
#include <QSizeF>

namespace ImageStretch {
// An image L + M + R wide and as high as `image`: its left L and right R columns unchanged,
// everything between them scaled to M. A zero total width gives a null image (Qt has no image
// zero pixels wide).
QImage stretchableImageWithLeftCapWidth(const QImage &image, float leftCap, float middleWidth, float rightCap);
QPixmap stretchableImageWithLeftCapWidth(const QPixmap &image, float leftCap, float middleWidth, float rightCap);
// An image of `size`: corners (insets top, left, bottom, right) kept, edges and centre scaled.
QImage stretchableImageWithSize(const QImage &image, const QSizeF &size, const QMarginsF &insets);
QPixmap stretchableImageWithSize(const QPixmap &image, const QSizeF &size, const QMarginsF &insets);
} // namespace ImageStretch
