#include "TestHome.h"

#include "LocalService.h"
#include "platform/ImageLoader.h"

#include <QBuffer>
#include <QDir>
#include <QLabel>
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
        QTRY_VERIFY(std::any_of(fetched.begin(), fetched.end(), [&](const QList<QVariant> &a) { return a[0].toUrl() == slow; }));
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
        QObject target;
        int applied = 0;
        const int before = m_service.requestCount();
        ImageLoader::shared()->loadImage(&target, QUrl(), [&](const QPixmap &) { ++applied; });
        ImageLoader::shared()->loadImage(&target, QUrl("file:///etc/passwd"), [&](const QPixmap &) { ++applied; });
        QTest::qWait(50);
        QCOMPARE(applied, 0);
        QCOMPARE(m_service.requestCount(), before);
    }

private:
    LocalService m_service;
};

CW_TEST_MAIN(ImageLoaderTest)
#include "tst_imageloader.moc"
