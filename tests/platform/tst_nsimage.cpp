/*
 * Checks the pixmaps that NSImage gives for icon names against reference images drawn here from
 * the same SVG resources. One helper renders an SVG, the other reads the drawing stored at build
 * time, and both return premultiplied ARGB32 so that images can be compared with ==. The remaining
 * cases cover requested sizes, the placeholder for unknown names and names that contain a path.
 */
#include "TestHome.h"

#include "platform/NSImage.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QPainter>
#include <QResource>
#include <QSvgRenderer>
#include <cstring>

namespace {
QImage drawnFromSvg(QSvgRenderer &renderer, const QSize &pixels)
{
    QPixmap pm(pixels);
    // A new pixmap's pixels are uninitialised; without the fill, areas the SVG leaves bare would
    // hold arbitrary values and the comparison would fail.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    renderer.render(&p);
    p.end();
    return pm.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A build-time drawing: two 32-bit words (width, height) and premultiplied ARGB32 rows.
QImage drawnAtBuild(const QString &name, int ratio)
{
    const QResource raster(QStringLiteral(":/icons-raster/%1@%2x.argb").arg(name).arg(ratio));
    const QByteArray data = raster.uncompressedData();
    quint32 size[2] = {0, 0};
    // Data too short for the 8-byte header gives a null image, which the caller reads as "no
    // drawing stored".
    if (data.size() < qsizetype(sizeof size))
        return {};
    std::memcpy(size, data.constData(), sizeof size);
    // Rows are packed without padding, so a width of 20 means 80 bytes a row. This QImage
    // constructor only borrows the bytes, and copy() is needed because data is freed on return.
    return QImage(reinterpret_cast<const uchar *>(data.constData()) + sizeof size, int(size[0]), int(size[1]),
                  int(size[0]) * 4, QImage::Format_ARGB32_Premultiplied)
        .copy();
}
} // namespace

class NSImageTest : public QObject
{
    Q_OBJECT
private slots:
    void ourIconsRenderAtTheirSize()
    {
        QVERIFY(NSImage::exists("icn_player_indicator_hires"));
        const QPixmap pm = NSImage::imageNamed("icn_player_indicator_hires");
        QVERIFY(!pm.isNull());
        QVERIFY(pm.deviceIndependentSize().width() > 0);
        const QPixmap sized = NSImage::imageNamed("icn_player_indicator_hires", QSize(40, 20));
        QCOMPARE(sized.deviceIndependentSize().toSize(), QSize(40, 20));
    }

    // The launch shows its SVG icons from drawings made at build time (ratios 1 and 2, the icon's
    // own size): each must be what the SVG itself draws, to the pixel. Large icons have none.
    void iconsDrawnAtBuildAreTheirSvgs()
    {
        // The expected images below have one pixel per logical unit, so they match what NSImage
        // returns only at ratio 1.
        QCOMPARE(qApp->devicePixelRatio(), 1.0);
        int drawn = 0;
        QDirIterator it(QStringLiteral(":/icons"), {QStringLiteral("*.svg")});
        while (it.hasNext()) {
            const QString path = it.next();
            const QString name = QFileInfo(path).completeBaseName();
            QSvgRenderer renderer(path);
            QVERIFY2(renderer.isValid(), qPrintable(name));
            const QSize logical = renderer.defaultSize();
            for (int ratio : {1, 2}) {
                // The resource entry must exist for large icons too, even though it then yields a
                // null image.
                QVERIFY2(QResource(QStringLiteral(":/icons-raster/%1@%2x.argb").arg(name).arg(ratio)).isValid(),
                         qPrintable(name));
                const QImage atBuild = drawnAtBuild(name, ratio);
                // An icon of 72 × 72 still has drawings; one of 73 × 10 has none. The continue
                // skips only the ratio loop, so large icons are still compared with NSImage's
                // output below.
                if (logical.width() > 72 || logical.height() > 72) {
                    QVERIFY2(atBuild.isNull(), qPrintable(name));
                    continue;
                }
                QVERIFY2(atBuild == drawnFromSvg(renderer, logical * ratio),
                         qPrintable(QStringLiteral("%1 @%2x").arg(name).arg(ratio)));
                ++drawn;
            }
            // What the screen (ratio 1) is given, at the icon's own size or asked for by it.
            const QImage expected = drawnFromSvg(renderer, logical);
            QVERIFY2(NSImage::imageNamed(name).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied)
                         == expected,
                     qPrintable(name));
            QVERIFY2(NSImage::imageNamed(name, logical).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied)
                         == expected,
                     qPrintable(name));
        }
        // Guards against passing with few or no icons found. Each small icon counts once per
        // ratio, so 51 of them give 102 and are enough.
        QVERIFY(drawn > 100);
        // Another size is drawn from the SVG.
        const QPixmap larger = NSImage::imageNamed(QStringLiteral("icn_player_play_normal"), QSize(50, 50));
        QCOMPARE(larger.size(), QSize(50, 50));
    }

    void missingNameGivesPlaceholderAndOneLogLine()
    {
        QTest::ignoreMessage(QtWarningMsg, "NSImage: no image named \"no_such_icon\"");
        const QPixmap pm = NSImage::imageNamed("no_such_icon");
        QVERIFY(!pm.isNull());
        QCOMPARE(pm.deviceIndependentSize().toSize(), QSize(16, 16));
        // The second look-up stays quiet.
        QTest::failOnWarning(QRegularExpression("no_such_icon"));
        // Asks for a different size than the first look-up did, so the warning has to be
        // suppressed by name and not by name and size. The placeholder takes the size asked for.
        QVERIFY(!NSImage::imageNamed("no_such_icon", QSize(30, 30)).isNull());
        QCOMPARE(NSImage::imageNamed("no_such_icon", QSize(30, 30)).deviceIndependentSize().toSize(), QSize(30, 30));
    }

    void namesCannotReachOutsideTheIconFolder()
    {
        // Simply joined to the folder, this name would lead back to an icon that exists, so only a
        // check of the name itself can refuse it.
        QVERIFY(!NSImage::exists("../icons/icn_player_indicator_hires"));
        QVERIFY(!NSImage::exists(""));
    }
};

CW_TEST_MAIN(NSImageTest)
#include "tst_nsimage.moc"
