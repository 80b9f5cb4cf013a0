/*
 * Builds enlarged or shrunk copies of an image whose caps or corners keep their pixel size while
 * the parts between are scaled. The work is done by the two QImage functions, which count in image
 * pixels; the QPixmap overloads convert their logical measures to pixels, call them, and put the
 * pixel ratio back on the result. Measures go through px, so they are whole and never negative,
 * and a result without area comes back as a null image.
 */
#include "foundation/idle/ImageStretch.h"
#include <QPainter>
#include <cmath>

namespace {

// Rounds to the nearest whole pixel, halves away from zero, and lifts negatives to 0: 2.5 gives 3,
// -4 gives 0.
int px(double v)
{
    return qMax(0, int(std::lround(v)));
}

QImage blank(int w, int h)
{
    // The null image returned here is what callers test for before they open a painter, since
    // QPainter cannot paint on one.
    if (w <= 0 || h <= 0)
        return {};
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so parts that are never painted would show garbage
    // without this.
    img.fill(Qt::transparent);
    return img;
}

// Copies `src` (in the receiver's pixels) scaled into the whole of `dst`.
void copyInto(QImage &dst, const QImage &image, const QRect &src)
{
    if (dst.isNull() || src.width() <= 0 || src.height() <= 0)
        return;
    QPainter p(&dst);
    // Source mode replaces the target's pixels, alpha included, instead of blending with them.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // Without smoothing, scaled pixels are repeated or dropped, not mixed with their neighbours.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QRect(0, 0, dst.width(), dst.height()), image, src);
}

// The nine parts of (0, 0, w, h) with insets t, l, b, r, origin at the top left, in the order
// top-left, top, top-right, left, centre, right, bottom-left, bottom, bottom-right.
QList<QRect> nineParts(int w, int h, int t, int l, int b, int r)
{
    // Negative when the insets are larger than the image; the caller skips such parts.
    const int cw = w - l - r;
    const int ch = h - t - b;
    return {QRect(0, 0, l, t),     QRect(l, 0, cw, t),     QRect(w - r, 0, r, t),
            QRect(0, t, l, ch),    QRect(l, t, cw, ch),    QRect(w - r, t, r, ch),
            QRect(0, h - b, l, b), QRect(l, h - b, cw, b), QRect(w - r, h - b, r, b)};
}

QPixmap asPixmap(const QImage &img, qreal dpr)
{
    QPixmap pm = QPixmap::fromImage(img);
    // Sets only how the pixels are measured: 120 pixels at ratio 2 draw 60 wide.
    pm.setDevicePixelRatio(dpr);
    return pm;
}

} // namespace

namespace ImageStretch {

QImage stretchableImageWithLeftCapWidth(const QImage &image, float leftCap, float middleWidth, float rightCap)
{
    const int W = image.width();
    const int H = image.height();
    const int L = px(leftCap), M = px(middleWidth), R = px(rightCap);

    QImage left = blank(L, H);
    copyInto(left, image, QRect(0, 0, L, H));
    QImage middle = blank(M, H);
    // With a 20 wide image, caps of 5 and a middle of 50, columns 5 to 14 are spread over 50 and
    // the result is 60 wide. If the caps meet or overlap, this source has no width and the middle
    // stays transparent.
    copyInto(middle, image, QRect(L, 0, W - R - L, H));
    QImage right = blank(R, H);
    copyInto(right, image, QRect(W - R, 0, R, H));

    QImage result = blank(L + M + R, H);
    if (result.isNull())
        return result;
    QPainter p(&result);
    if (!left.isNull())
        p.drawImage(0, 0, left);
    if (!middle.isNull())
        p.drawImage(L, 0, middle);
    if (!right.isNull())
        p.drawImage(L + M, 0, right);
    return result;
}

QPixmap stretchableImageWithLeftCapWidth(const QPixmap &image, float leftCap, float middleWidth, float rightCap)
{
    const qreal dpr = image.devicePixelRatio();
    // The caps come in logical units and the image overload counts pixels: at ratio 2 a cap of 5
    // covers 10 columns.
    return asPixmap(stretchableImageWithLeftCapWidth(image.toImage(), float(leftCap * dpr), float(middleWidth * dpr),
                                                     float(rightCap * dpr)),
                    dpr);
}

QImage stretchableImageWithSize(const QImage &image, const QSizeF &size, const QMarginsF &insets)
{
    QImage result = blank(px(size.width()), px(size.height()));
    if (result.isNull())
        return result;
    const int t = px(insets.top()), l = px(insets.left()), b = px(insets.bottom()), r = px(insets.right());
    const QList<QRect> src = nineParts(image.width(), image.height(), t, l, b, r);
    // Equal insets on both sides make the corners copy one to one. A 30 by 30 image with insets of
    // 10, stretched to 100 by 50, has its 10 by 10 centre scaled to 80 by 30.
    const QList<QRect> dst = nineParts(result.width(), result.height(), t, l, b, r);
    QPainter p(&result);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (int i = 0; i < 9; ++i) {
        // Zero insets leave edge parts empty, and insets too large for the image or the target
        // make them negative; neither can be drawn.
        if (src[i].width() <= 0 || src[i].height() <= 0 || dst[i].width() <= 0 || dst[i].height() <= 0)
            continue;
        p.drawImage(dst[i], image, src[i]);
    }
    return result;
}

QPixmap stretchableImageWithSize(const QPixmap &image, const QSizeF &size, const QMarginsF &insets)
{
    const qreal dpr = image.devicePixelRatio();
    return asPixmap(stretchableImageWithSize(image.toImage(), size * dpr, insets * dpr), dpr);
}

} // namespace ImageStretch
