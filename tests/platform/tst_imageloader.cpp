#include "TestHome.h"

#include "LocalService.h"
#include "MainThreadHold.h"
#include "platform/ImageLoader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QRandomGenerator>
#include <QSignalSpy>

namespace {
QByteArray png(const QColor &colour, const QSize &size = QSize(8, 8))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
// A PNG of the size: one flat colour (it packs small), or noise (it packs to about 3 bytes a pixel).
QByteArray bigPng(const QSize &size, bool noise)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 40));
    if (noise) {
        auto *bits = reinterpret_cast<quint32 *>(image.bits());
        QRandomGenerator rng(7);
        for (qsizetype i = 0; i < qsizetype(size.width()) * size.height(); ++i)
            bits[i] = rng.generate() | 0xff000000u;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", noise ? 0 : -1);
    return bytes;
}

// `bytes` of gzip that inflate to about 160 times as much in zeros: one deflate block with fixed
// codes, a zero and then copies of 258 bytes from one byte back (13 bits each), written as bits.
// The end is never reached, so the checksum is left at 0.
QByteArray gzipBomb(qint64 bytes)
{
    QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    out.reserve(bytes + 16);
    quint64 pending = 0;
    int count = 0;
    // Least significant bit first; the codes below are already bit-reversed.
    const auto put = [&](quint32 value, int bits) {
        pending |= quint64(value) << count;
        count += bits;
        while (count >= 8) {
            out.append(char(pending & 0xff));
            pending >>= 8;
            count -= 8;
        }
    };
    put(1, 1);    // the last block
    put(1, 2);    // of fixed codes
    put(0x0c, 8); // literal 0
    while (out.size() < bytes)
        put(0xa3, 13); // length 258, then distance code 0 (one back)
    put(0, 7);         // end of block
    put(0, 7);
    out.append(QByteArray(8, '\0'));
    return out;
}

QColor centre(const QLabel &label)
{
    const QPixmap pm = label.pixmap();
    return pm.isNull() ? QColor() : pm.toImage().pixelColor(pm.width() / 2, pm.height() / 2);
}
} // namespace

class ImageLoaderTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(m_service.start(0), qPrintable(m_service.lastError()));
        m_service.addPrefixRoute("GET", "images/", [](const ServiceRequest &r) {
            if (r.path.contains("red"))
                return ServiceReply::raw(200, "image/png", png(Qt::red));
            if (r.path.contains("blue"))
                return ServiceReply::raw(200, "image/png", png(Qt::blue));
            if (r.path.contains("garbage"))
                return ServiceReply::raw(200, "image/png", "not an image");
            return ServiceReply::raw(404, "text/plain", "no");
        });
        // Covers of a size no tile shows, one per name: "big/<kind>-<n>.png".
        m_service.addPrefixRoute("GET", "big/", [this](const ServiceRequest &r) {
            const QString kind = r.path.section(QLatin1Char('/'), -1).section(QLatin1Char('-'), 0, 0);
            return m_big.contains(kind) ? ServiceReply::raw(200, "image/png", m_big.value(kind))
                                        : ServiceReply::raw(404, "text/plain", "no");
        });
        // Covers answered as gzip that inflates far past the cap, to 1.6 GB.
        m_bomb = gzipBomb(10 * 1024 * 1024);
        m_service.addPrefixRoute("GET", "bomb/", [this](const ServiceRequest &) {
            ServiceReply reply = ServiceReply::raw(200, "image/png", m_bomb);
            reply.extraHeaders.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip")));
            return reply;
        });
        m_big.insert("within", bigPng(QSize(4000, 4000), false));
        m_big.insert("pixels", bigPng(QSize(5700, 5700), false));
        m_big.insert("bytes", bigPng(QSize(1800, 1800), true));
        QVERIFY(m_big.value("bytes").size() > 8 * 1024 * 1024);
    }

    void init()
    {
        ImageLoader::shared()->clearMemoryCache();
        ImageLoader::shared()->setRequestTimeout(ImageLoader::kDefaultTimeoutMs);
        m_service.clearFaults();
        m_service.clearRequests();
    }

    void loadsIntoTheViewAndKeepsADiskCopy()
    {
        QLabel label;
        QPixmap placeholder(4, 4);
        placeholder.fill(Qt::green);
        const QUrl url(m_service.baseUrl() + "images/red-1.png");
        QSignalSpy fetched(ImageLoader::shared(), &ImageLoader::fetched);
        ImageLoader::shared()->setImage(&label, url, placeholder);
        QCOMPARE(centre(label), QColor(Qt::green));
        QTRY_COMPARE(centre(label), QColor(Qt::red));
        QVERIFY(ImageLoader::shared()->diskCachePath().startsWith(cwtest::testHome()));
        QTRY_COMPARE(QDir(ImageLoader::shared()->diskCachePath()).entryList(QDir::Files).size(), 1);

        // From memory: at once, no request.
        QLabel again;
        const int before = m_service.requestCount();
        ImageLoader::shared()->setImage(&again, url);
        QCOMPARE(centre(again), QColor(Qt::red));
        // From disk after memory was dropped: still no request.
        ImageLoader::shared()->clearMemoryCache();
        QLabel third;
        ImageLoader::shared()->setImage(&third, url);
        QTRY_COMPARE(centre(third), QColor(Qt::red));
        QCOMPARE(m_service.requestCount(), before);
    }

    void aViewGivenAnotherURLIgnoresTheEarlierReply()
    {
        QLabel label;
        m_service.setFault("images/red-slow.png", ServiceFault::delay(400));
        const QUrl slow(m_service.baseUrl() + "images/red-slow.png");
        const QUrl fast(m_service.baseUrl() + "images/blue-fast.png");
        QSignalSpy fetched(ImageLoader::shared(), &ImageLoader::fetched);
        ImageLoader::shared()->setImage(&label, slow);
        ImageLoader::shared()->setImage(&label, fast);
        QTRY_COMPARE(centre(label), QColor(Qt::blue));
        QTRY_VERIFY(std::any_of(fetched.begin(), fetched.end(),
                                [&](const QList<QVariant> &a) { return a[0].toUrl() == slow; }));
        QCOMPARE(centre(label), QColor(Qt::blue));
    }

    void aDestroyedViewIsNotTouched()
    {
        m_service.setFault("images/red-gone.png", ServiceFault::delay(200));
        const QUrl url(m_service.baseUrl() + "images/red-gone.png");
        QSignalSpy fetched(ImageLoader::shared(), &ImageLoader::fetched);
        int applied = 0;
        {
            QObject target;
            ImageLoader::shared()->loadImage(&target, url, [&](const QPixmap &) { ++applied; });
        }
        QVERIFY(fetched.wait(5000));
        QCOMPARE(applied, 0);
    }

    void failuresKeepThePlaceholder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("timeout");
        QTest::newRow("404") << "images/missing.png" << false;
        QTest::newRow("not an image") << "images/garbage.png" << false;
        QTest::newRow("time-out") << "images/red-stuck.png" << true;
    }
    void failuresKeepThePlaceholder()
    {
        QFETCH(QString, path);
        QFETCH(bool, timeout);
        if (timeout) {
            m_service.setFault(path, ServiceFault::delay(3000));
            ImageLoader::shared()->setRequestTimeout(300);
        }
        QLabel label;
        QPixmap placeholder(4, 4);
        placeholder.fill(Qt::green);
        QSignalSpy fetched(ImageLoader::shared(), &ImageLoader::fetched);
        ImageLoader::shared()->setImage(&label, QUrl(m_service.baseUrl() + path), placeholder);
        QVERIFY(fetched.wait(timeout ? 2500 : 5000));
        QCOMPARE(fetched.first().at(1).toBool(), false);
        QCOMPARE(centre(label), QColor(Qt::green));
    }

    void unusableURLsAreNotFetched()
    {
        // A local file that is a picture: were it fetched, it would be shown.
        const QString picture = QDir(cwtest::testHome()).filePath("blue-local.png");
        {
            QFile f(picture);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(png(Qt::blue));
        }
        QObject target;
        int applied = 0;
        const int before = m_service.requestCount();
        QSignalSpy fetched(ImageLoader::shared(), &ImageLoader::fetched);
        ImageLoader::shared()->loadImage(&target, QUrl(), [&](const QPixmap &) { ++applied; });
        ImageLoader::shared()->loadImage(&target, QUrl("file:///etc/passwd"), [&](const QPixmap &) { ++applied; });
        ImageLoader::shared()->loadImage(&target, QUrl::fromLocalFile(picture), [&](const QPixmap &) { ++applied; });
        // A fetch not begun tells nothing; one begun for them, from a local file, would end before
        // one asked for after them over the loopback, and tell of itself.
        QObject other;
        const QUrl after(m_service.baseUrl() + "images/blue-after-unusable.png");
        ImageLoader::shared()->loadImage(&other, after, [](const QPixmap &) {});
        QTRY_VERIFY(std::any_of(fetched.begin(), fetched.end(),
                                [&](const QList<QVariant> &a) { return a[0].toUrl() == after; }));
        QCOMPARE(fetched.size(), 1);
        QCOMPARE(applied, 0);
        QCOMPARE(m_service.requestCount(), before + 1);
    }

    // Covers are decoded at the size of the view that shows them; a cover over the caps (more
    // than 4096 × 4096 pixels, or a file over 8 MiB) is not shown at all.
    void coversAreDecodedAtTheirShownSize_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("shown");
        QTest::newRow("4000 × 4000, within the caps") << "within" << true;
        QTest::newRow("5700 × 5700, over the pixel cap") << "pixels" << false;
        QTest::newRow("9 MiB file, over the byte cap") << "bytes" << false;
    }
    void coversAreDecodedAtTheirShownSize()
    {
        QFETCH(QString, kind);
        QFETCH(bool, shown);
        QWidget window;
        auto *label = new QLabel(&window);
        label->setScaledContents(true);
        label->setGeometry(10, 10, 128, 128);
        window.resize(148, 148);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPixmap placeholder(4, 4);
        placeholder.fill(Qt::green);
        QSignalSpy fetched(ImageLoader::shared(), &ImageLoader::fetched);
        const QUrl url(m_service.baseUrl() + QStringLiteral("big/%1-one.png").arg(kind));
        ImageLoader::shared()->setImage(label, url, placeholder);
        QVERIFY(fetched.wait(20000));
        QCOMPARE(fetched.first().at(1).toBool(), shown);
        if (shown) {
            QCOMPARE(centre(*label), QColor(200, 120, 40));
            const QSize decoded = label->pixmap().size();
            QVERIFY2(decoded.width() <= 128 * label->devicePixelRatio()
                         && decoded.height() <= 128 * label->devicePixelRatio(),
                     qPrintable(QStringLiteral("%1 x %2").arg(decoded.width()).arg(decoded.height())));
        } else {
            QCOMPARE(centre(*label), QColor(Qt::green));
        }
    }

    // A grid of 24 tiles whose covers are 4000 × 4000 PNGs: the covers arrive while the window
    // keeps answering, and memory grows by what the tiles show, not by the covers' full size.
    // Covers that come as 10 MB of gzip inflating to 1.6 GB cost no more: each is refused once
    // the inflated bytes pass the cap, and the tiles keep their placeholder.
    void largeCoversCostTheirShownSize_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("shown");
        QTest::newRow("4000 × 4000 PNGs") << "big/within-%1.png" << true;
        QTest::newRow("gzip that inflates to 1.6 GB") << "bomb/cover-%1.png" << false;
    }
    void largeCoversCostTheirShownSize()
    {
        QFETCH(QString, path);
        QFETCH(bool, shown);
        QPixmap placeholder(4, 4);
        placeholder.fill(Qt::green);
        QWidget window;
        auto *grid = new QGridLayout(&window);
        QList<QLabel *> tiles;
        for (int i = 0; i < 24; ++i) {
            auto *tile = new QLabel;
            tile->setScaledContents(true);
            tile->setFixedSize(128, 128);
            grid->addWidget(tile, i / 6, i % 6);
            tiles << tile;
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int arrived = 0;
        connect(ImageLoader::shared(), &ImageLoader::fetched, &window, [&] { ++arrived; });
        const cwtest::HoldFigures f = cwtest::measureHold(
            [&] {
                for (int i = 0; i < tiles.size(); ++i)
                    ImageLoader::shared()->setImage(tiles.at(i), QUrl(m_service.baseUrl() + path.arg(i)), placeholder);
            },
            cwtest::settled([&] { return arrived == int(tiles.size()); }), 60000);
        qInfo("24 covers, %s: peak memory growth %.1f MB, longest main-thread hold %.1f ms, %.1f ms of it its own "
              "(aim %.0f)",
              QTest::currentDataTag(), f.peakGrowthMB, f.longestHoldMs, f.longestOwnHoldMs, cwtest::kHoldAimMs);
        QVERIFY(f.done);
        for (QLabel *tile : std::as_const(tiles))
            QCOMPARE(centre(*tile), shown ? QColor(200, 120, 40) : QColor(Qt::green));
        QVERIFY2(f.peakGrowthMB < 100, qPrintable(QString::number(f.peakGrowthMB)));
        QVERIFY2(f.longestOwnHoldMs < cwtest::kHoldBoundMs, qPrintable(QString::number(f.longestOwnHoldMs)));
    }

private:
    LocalService m_service;
    QHash<QString, QByteArray> m_big;
    QByteArray m_bomb;
};

CW_TEST_MAIN(ImageLoaderTest)
#include "tst_imageloader.moc"
