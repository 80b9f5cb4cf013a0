// Build tool: draws each SVG icon at its own size for pixel ratios 1 and 2, as NSImage would at
// run time, so the launch can show its icons without parsing SVG.
//   cw_icon_raster <output folder> <icon.svg>...
// For each "<name>.svg" it writes "<name>@1x.argb" and "<name>@2x.argb": a header of two 32-bit
// words (width, height in pixels) and the premultiplied ARGB32 pixels, row after row. Icons
// larger than kMaxSide get empty files: they are drawn from their SVG when asked for.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <cstdint>

namespace {
// The program's log, as an area's (a build step links no area).
Q_LOGGING_CATEGORY(cwResources, "cw.resources", QtInfoMsg)

constexpr int kMaxSide = 72;

bool write(const QString &path, const QImage &image)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (!image.isNull()) {
        const std::uint32_t header[2] = {std::uint32_t(image.width()), std::uint32_t(image.height())};
        out.write(reinterpret_cast<const char *>(header), sizeof header);
        for (int y = 0; y < image.height(); ++y)
            out.write(reinterpret_cast<const char *>(image.constScanLine(y)), qsizetype(image.width()) * 4);
    }
    return out.commit();
}
} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        qCCritical(cwResources, "usage: cw_icon_raster <output folder> <icon.svg>...");
        return 2;
    }
    const QDir out(args.at(1));
    if (!out.mkpath(QStringLiteral(".")))
        return 1;
    for (const QString &svg : args.mid(2)) {
        QSvgRenderer renderer(svg);
        if (!renderer.isValid()) {
            qCCritical(cwResources, "cw_icon_raster: %s is not a valid SVG", qPrintable(svg));
            return 1;
        }
        const QSize logical = renderer.defaultSize();
        const bool small = logical.width() <= kMaxSide && logical.height() <= kMaxSide;
        const QString name = QFileInfo(svg).completeBaseName();
        for (int ratio : {1, 2}) {
            QImage image;
            if (small && !logical.isEmpty()) {
                image = QImage(logical * ratio, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                QPainter p(&image);
                renderer.render(&p);
            }
            if (!write(out.filePath(QStringLiteral("%1@%2x.argb").arg(name).arg(ratio)), image)) {
                qCCritical(cwResources, "cw_icon_raster: cannot write into %s", qPrintable(out.path()));
                return 1;
            }
        }
    }
    return 0;
}
