/*
 * Turns an icon name into a pixmap for the screen's pixel ratio. The name is resolved to a
 * compiled-in resource, which is taken from a raster drawn at build time, rendered from its SVG or
 * loaded as a bitmap, and then kept in QPixmapCache under name, size and ratio. A name that gives
 * no pixmap is logged once and answered with a placeholder; that one is not cached, so the next
 * call looks again.
 */
#include "platform/NSImage.h"

#include "platform/PlatformLog.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <QPixmapCache>
#include <QResource>
#include <QSet>
#include <cstdint>
#include <cstring>

namespace {

qreal pixelRatio()
{
    // Without an application object there is no screen to ask, so 1.0 is used.
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

void reportMissing(const QString &name)
{
    static QMutex mutex;
    static QSet<QString> reported;
    QMutexLocker lock(&mutex);
    if (!reported.contains(name)) {
        reported.insert(name);
        qCWarning(cwPlatform) << "NSImage: no image named" << name;
    }
}

// An SVG icon drawn at build time at its own size for this pixel ratio (see IconRaster.cpp);
// null when there is none for the ratio, or `requested` asks for another size.
QPixmap drawnAtBuild(const QString &name, const QSize &requested, qreal ratio)
{
    // A ratio such as 1.5 goes on to the SVG; int(ratio) below would cut it to 1 and pick the
    // wrong raster.
    if (ratio != 1.0 && ratio != 2.0)
        return {};
    const QResource raster(QStringLiteral(":/icons-raster/%1@%2x.argb").arg(name).arg(int(ratio)));
    if (!raster.isValid())
        return {};
    const QByteArray data = raster.uncompressedData();
    // The data starts with width and height in device pixels, in the machine's byte order,
    // followed by 4 bytes per pixel.
    std::uint32_t size[2] = {0, 0};
    if (data.size() < qsizetype(sizeof size))
        return {}; // drawn from its SVG (a large one)
    std::memcpy(size, data.constData(), sizeof size);
    const qsizetype pixels = qsizetype(size[0]) * size[1];
    // A 32x32 raster must hold exactly 8 + 1024 * 4 = 4104 bytes. Sides that do not divide by the
    // ratio would give no whole logical size.
    if (pixels <= 0 || data.size() != qsizetype(sizeof size) + pixels * 4 || size[0] % int(ratio)
        || size[1] % int(ratio))
        return {};
    // At ratio 2 a 32x32 raster answers a request for 16x16 or one without a size; anything else
    // is rendered from the SVG.
    if (requested.isValid() && requested != QSize(size[0], size[1]) / int(ratio))
        return {};
    const QImage image(reinterpret_cast<const uchar *>(data.constData()) + sizeof size, int(size[0]), int(size[1]),
                       int(size[0]) * 4, QImage::Format_ARGB32_Premultiplied);
    // The QImage only borrows the bytes of `data`, which go when this function returns, so the
    // pixels are copied.
    QPixmap pm = QPixmap::fromImage(image.copy());
    pm.setDevicePixelRatio(ratio);
    return pm;
}

QPixmap render(const QString &name, const QString &path, const QSize &requested)
{
    const qreal ratio = pixelRatio();
    if (path.endsWith(QLatin1String(".svg"))) {
        QPixmap drawn = drawnAtBuild(name, requested, ratio);
        if (!drawn.isNull())
            return drawn;
        // Through Qt's image plugin, which loads the SVG library when an SVG is first drawn
        // here, not at launch (the launch's icons were drawn at build time).
        QImageReader reader(path, "svg");
        const QSize logical = requested.isValid() ? requested : reader.size();
        if (logical.isEmpty())
            return {};
        // A 16x16 icon at ratio 2 is read as 32x32 pixels; setting the ratio afterwards keeps it
        // 16x16 in layouts.
        reader.setScaledSize(logical * ratio);
        QPixmap pm = QPixmap::fromImage(reader.read());
        if (pm.isNull())
            return {};
        pm.setDevicePixelRatio(ratio);
        return pm;
    }
    QPixmap pm(path);
    if (pm.isNull() || !requested.isValid())
        return pm;
    // The result may be smaller than asked: a 64x32 bitmap requested at 16x16 with ratio 2 becomes
    // 32x16 pixels, shown as 16x8.
    QPixmap scaled = pm.scaled(requested * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    return scaled;
}

} // namespace

QString NSImage::resourcePath(const QString &name)
{
    // Refusing a slash keeps the lookup inside the one icon folder.
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    // The order matters: when both files exist, the SVG wins.
    for (const char *ext : {".svg", ".png"}) {
        const QString path = QStringLiteral(":/icons/") + name + QLatin1String(ext);
        if (QFile::exists(path))
            return path;
    }
    return {};
}

bool NSImage::exists(const QString &name)
{
    return !resourcePath(name).isEmpty();
}

QPixmap NSImage::imageNamed(const QString &name)
{
    return imageNamed(name, QSize());
}

QPixmap NSImage::imageNamed(const QString &name, const QSize &size)
{
    // An absent size is -1x-1 in the key, so the icon's own size gets an entry apart from
    // requested ones.
    const QString key =
        QStringLiteral("nsimage:%1:%2x%3@%4").arg(name).arg(size.width()).arg(size.height()).arg(pixelRatio());
    QPixmap pm;
    if (QPixmapCache::find(key, &pm))
        return pm;
    const QString path = resourcePath(name);
    if (!path.isEmpty())
        pm = render(name, path, size);
    if (pm.isNull()) {
        reportMissing(name);
        return placeholder(size.isValid() ? size : QSize(16, 16));
    }
    QPixmapCache::insert(key, pm);
    return pm;
}

QPixmap NSImage::placeholder(const QSize &size)
{
    const qreal ratio = pixelRatio();
    QPixmap pm(size * ratio);
    pm.setDevicePixelRatio(ratio);
    pm.fill(QColor(255, 0, 255, 90));
    QPainter p(&pm);
    p.setPen(QPen(QColor(255, 0, 255), 1));
    // Half-pixel offsets centre the pen on pixels: for 16x16 the frame runs from 0.5 to 15.5 and
    // stays inside.
    const QRectF r(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    p.drawRect(r);
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
    return pm;
}
