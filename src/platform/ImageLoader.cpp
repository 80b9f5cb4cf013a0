#include "platform/ImageLoader.h"

#include "platform/TQPrivateFolder.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QStandardPaths>
#include <QWidget>
#include <QtMath>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The size to decode a picture of `source` at, for a view of `shown` device pixels: enough to
// cover the view, never more than the picture has.
QSize decodeSize(const QSize &source, const QSize &shown)
{
    QSize want;
    if (shown.isValid() && !shown.isEmpty())
        want = source.scaled(shown, Qt::KeepAspectRatioByExpanding);
    else
        want = source.scaled(QSize(ImageLoader::kUnsizedSide, ImageLoader::kUnsizedSide), Qt::KeepAspectRatio);
    if (want.width() >= source.width() || want.height() >= source.height())
        return source;
    return want.expandedTo(QSize(1, 1));
}

// Null when the bytes are no image, or one over the caps (the header tells its size before any
// pixel is decoded).
QImage decode(const QByteArray &bytes, const QSize &shown, QSize *source)
{
    if (bytes.size() > ImageLoader::kMaxImageBytes)
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > ImageLoader::kMaxImagePixels)
        return {};
    const QSize want = decodeSize(size, shown);
    if (want != size)
        reader.setScaledSize(want);
    *source = size;
    return reader.read();
}

bool isFetchable(const QUrl &url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

} // namespace

ImageLoader *ImageLoader::shared()
{
    static ImageLoader *loader = new ImageLoader;
    return loader;
}

ImageLoader::ImageLoader(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
    m_memory.setMaxCost(64 * 1024 * 1024); // bytes of decoded images
    m_decoders.setMaxThreadCount(2);
}

QSize ImageLoader::shownSize(const QObject *target)
{
    const auto *view = qobject_cast<const QWidget *>(target);
    if (!view || !view->testAttribute(Qt::WA_Resized) || view->size().isEmpty())
        return {};
    const qreal ratio = view->devicePixelRatioF();
    return QSize(qCeil(view->width() * ratio), qCeil(view->height() * ratio));
}

QImage ImageLoader::imageFromBytes(const QByteArray &bytes, const QSize &shown)
{
    QSize source;
    return decode(bytes, shown, &source);
}

QString ImageLoader::diskCachePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
           + QStringLiteral("/" CW_BUNDLE_IDENTIFIER "/ImageCache");
}

QString ImageLoader::diskFile(const QUrl &url) const
{
    const QByteArray hash = QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha1).toHex();
    return diskCachePath() + QLatin1Char('/') + QString::fromLatin1(hash);
}

void ImageLoader::clearMemoryCache()
{
    m_memory.clear();
}

bool ImageLoader::isInMemory(const QUrl &url) const
{
    return m_memory.contains(url.toString());
}

void ImageLoader::setImage(QLabel *view, const QUrl &url, const QPixmap &placeholder)
{
    if (!view)
        return;
    if (!placeholder.isNull())
        view->setPixmap(placeholder);
    QPointer<QLabel> label(view);
    loadImage(view, url, [label](const QPixmap &pm) {
        if (label)
            label->setPixmap(pm);
    });
}

void ImageLoader::cancel(QObject *target)
{
    m_latest.remove(target);
}

void ImageLoader::loadImage(QObject *target, const QUrl &url, Apply apply)
{
    if (!target)
        return;
    if (!m_watched.contains(target)) {
        m_watched.insert(target);
        connect(target, &QObject::destroyed, this, [this, target] {
            m_latest.remove(target);
            m_watched.remove(target);
        });
    }
    if (!isFetchable(url)) {
        m_latest.insert(target, QString());
        return;
    }
    const QString key = url.toString();
    m_latest.insert(target, key);
    const QSize shown = shownSize(target);
    if (const Cached *hit = m_memory.object(key)) {
        // Good enough unless the view now wants more of the picture than was decoded.
        const QSize need = shown.isValid() ? decodeSize(hit->source, shown) : QSize();
        if (!need.isValid() || (hit->pixmap.width() >= need.width() && hit->pixmap.height() >= need.height())) {
            apply(hit->pixmap);
            return;
        }
    }
    const bool inFlight = m_waiting.contains(key);
    m_waiting[key].append(Waiter{target, std::move(apply)});
    if (inFlight)
        return;
    if (shown.isValid()) {
        startFetch(url, shown);
        return;
    }
    // A view not laid out yet (a tile being filled) has its size once the layout has run.
    QPointer<QObject> sizer(target);
    QMetaObject::invokeMethod(this, [this, url, sizer] { startFetch(url, shownSize(sizer)); }, Qt::QueuedConnection);
}

void ImageLoader::startFetch(const QUrl &url, const QSize &shown)
{
    const QString file = diskFile(url);
    auto future = QtConcurrent::run(&m_decoders, [file, shown] {
        Decoded d;
        QFile f(file);
        if (f.size() <= kMaxImageBytes && f.open(QIODevice::ReadOnly))
            d.image = decode(f.readAll(), shown, &d.source);
        return d;
    });
    auto *watcher = new QFutureWatcher<Decoded>(this);
    connect(watcher, &QFutureWatcher<Decoded>::finished, this, [this, watcher, url, shown] {
        const Decoded d = watcher->result();
        watcher->deleteLater();
        if (!d.image.isNull())
            finish(url, d, false);
        else
            fetchFromNetwork(url, shown);
    });
    watcher->setFuture(future);
}

void ImageLoader::fetchFromNetwork(const QUrl &url, const QSize &shown)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(m_timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = m_network->get(request);
    // A file over the cap is refused as soon as its length or its bytes show it.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > kMaxImageBytes || total > kMaxImageBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, shown] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status >= 400) {
            qWarning() << "ImageLoader: no image from" << url.toString() << reply->errorString();
            finish(url, Decoded(), true);
            return;
        }
        const QByteArray bytes = reply->readAll();
        const QString file = diskFile(url);
        const QString folder = diskCachePath();
        auto future = QtConcurrent::run(&m_decoders, [bytes, file, folder, shown] {
            Decoded d;
            d.image = decode(bytes, shown, &d.source);
            if (!d.image.isNull()) {
                TQPrivateFolder::make(folder);
                QSaveFile out(file);
                if (out.open(QIODevice::WriteOnly)) {
                    out.write(bytes);
                    out.commit();
                }
            }
            return d;
        });
        auto *watcher = new QFutureWatcher<Decoded>(this);
        connect(watcher, &QFutureWatcher<Decoded>::finished, this, [this, watcher, url] {
            watcher->deleteLater();
            finish(url, watcher->result(), true);
        });
        watcher->setFuture(future);
    });
}

void ImageLoader::finish(const QUrl &url, const Decoded &decoded, bool fromNetwork)
{
    const QString key = url.toString();
    const QList<Waiter> waiters = m_waiting.take(key);
    const QImage &image = decoded.image;
    if (!image.isNull()) {
        auto *entry = new Cached{QPixmap::fromImage(image), decoded.source};
        const int cost = int(qMin<qint64>(qint64(image.sizeInBytes()), INT_MAX));
        const QPixmap copy = entry->pixmap;
        m_memory.insert(key, entry, cost);
        for (const Waiter &w : waiters) {
            if (!w.target || m_latest.value(w.target) != key)
                continue; // gone, or given another URL since
            w.apply(copy);
        }
    }
    emit fetched(url, !image.isNull(), fromNetwork);
}
