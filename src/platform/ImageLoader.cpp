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
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace {

QImage decode(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // Refuse absurd dimensions rather than allocating them.
    if (reader.size().isValid() && qint64(reader.size().width()) * reader.size().height() > 64LL * 1024 * 1024)
        return {};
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
    if (const QPixmap *hit = m_memory.object(key)) {
        apply(*hit);
        return;
    }
    const bool inFlight = m_waiting.contains(key);
    m_waiting[key].append(Waiter{target, std::move(apply)});
    if (!inFlight)
        startFetch(url);
}

void ImageLoader::startFetch(const QUrl &url)
{
    const QString file = diskFile(url);
    QPointer<ImageLoader> self(this);
    auto future = QtConcurrent::run([file] {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return QImage();
        return decode(f.readAll());
    });
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, url] {
        const QImage image = watcher->result();
        watcher->deleteLater();
        if (!image.isNull())
            finish(url, image, false);
        else
            fetchFromNetwork(url);
    });
    watcher->setFuture(future);
}

void ImageLoader::fetchFromNetwork(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(m_timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = m_network->get(request);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxImageBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status >= 400) {
            qWarning() << "ImageLoader: no image from" << url.toString() << reply->errorString();
            finish(url, QImage(), true);
            return;
        }
        const QByteArray bytes = reply->readAll();
        const QString file = diskFile(url);
        const QString folder = diskCachePath();
        auto future = QtConcurrent::run([bytes, file, folder] {
            QImage image = decode(bytes);
            if (!image.isNull()) {
                TQPrivateFolder::make(folder);
                QSaveFile out(file);
                if (out.open(QIODevice::WriteOnly)) {
                    out.write(bytes);
                    out.commit();
                }
            }
            return image;
        });
        auto *watcher = new QFutureWatcher<QImage>(this);
        connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, url] {
            watcher->deleteLater();
            finish(url, watcher->result(), true);
        });
        watcher->setFuture(future);
    });
}

void ImageLoader::finish(const QUrl &url, const QImage &image, bool fromNetwork)
{
    const QString key = url.toString();
    const QList<Waiter> waiters = m_waiting.take(key);
    if (!image.isNull()) {
        auto *pm = new QPixmap(QPixmap::fromImage(image));
        const int cost = int(qMin<qint64>(qint64(image.sizeInBytes()), INT_MAX));
        const QPixmap copy = *pm;
        m_memory.insert(key, pm, cost);
        for (const Waiter &w : waiters) {
            if (!w.target || m_latest.value(w.target) != key)
                continue; // gone, or given another URL since
            w.apply(copy);
        }
    }
    emit fetched(url, !image.isNull(), fromNetwork);
}
