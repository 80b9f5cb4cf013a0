#include "platform/ImageLoader.h"
#include "platform/TQLongLived.h"

#include "platform/PlatformLog.h"
#include "platform/TQNetworkAccess.h"
#include "platform/TQPrivateFolder.h"
#include "platform/TQQueuedCall.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QImageReader>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>
#include <QtMath>

#include <memory>
#include <mutex>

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

// The loader's network client: a manager on a thread of its own, so that taking a reply in never
// holds the window (a compressed reply is inflated as it is read).
class ImageNetwork : public QObject
{
public:
    using Done = std::function<void(const QByteArray &bytes, const QString &error)>;

    static ImageNetwork *shared()
    {
        static std::once_flag once;
        std::call_once(once, [] {
            auto *thread = new QThread;
            thread->setObjectName(QStringLiteral("cw.images"));
            s_network = new ImageNetwork;
            s_network->m_thread = thread;
            s_network->moveToThread(thread);
            thread->start();
            // The manager must go on its own thread before the application's statics do.
            qAddPostRoutine(&ImageNetwork::shutdown);
        });
        return s_network;
    }

    // On the network thread: fetches `url`; `done` runs there once, with the whole file or an
    // error text.
    void get(const QUrl &url, int timeoutMs, Done done)
    {
        if (!m_manager)
            m_manager = TQNetworkAccess::makeManager(this);
        QNetworkRequest request(url);
        request.setTransferTimeout(timeoutMs);
        QNetworkReply *reply = m_manager->get(request);
        // What is taken from the socket ahead of the reads stays small.
        reply->setReadBufferSize(kPieceBytes);
        struct Body
        {
            QByteArray bytes;
            bool tooLarge = false;
        };
        auto body = std::make_shared<Body>();
        // A file over the cap is refused as soon as its length or its bytes show it. The bytes are
        // read in pieces: what Qt inflates of a compressed reply is what is read, so a small reply
        // that inflates without end costs the cap and no more.
        const auto take = [reply, body] {
            // What Qt holds already counts too: of a compressed reply it has inflated a part.
            const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
            bool over = (declared.isValid() && declared.toLongLong() > ImageLoader::kMaxImageBytes)
                        || body->bytes.size() + reply->bytesAvailable() > ImageLoader::kMaxImageBytes;
            while (!over && !body->tooLarge) {
                const QByteArray piece = reply->read(
                    qMin<qint64>(kPieceBytes, ImageLoader::kMaxImageBytes + 1 - body->bytes.size()));
                if (piece.isEmpty())
                    break;
                body->bytes += piece;
                over = body->bytes.size() > ImageLoader::kMaxImageBytes;
            }
            if (over && !body->tooLarge) {
                body->tooLarge = true;
                body->bytes = QByteArray();
                reply->abort();
            }
        };
        connect(reply, &QNetworkReply::metaDataChanged, reply, take);
        connect(reply, &QNetworkReply::readyRead, reply, take);
        connect(reply, &QNetworkReply::finished, this, [reply, body, take, done = std::move(done)] {
            reply->deleteLater();
            if (reply->isOpen())
                take();
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (body->tooLarge)
                done({}, QStringLiteral("larger than %1 bytes").arg(ImageLoader::kMaxImageBytes));
            else if (reply->error() != QNetworkReply::NoError || status >= 400)
                done({}, reply->errorString());
            else
                done(body->bytes, QString());
        });
    }

private:
    static constexpr qint64 kPieceBytes = 256 * 1024;

    static void shutdown()
    {
        ImageNetwork *network = s_network;
        if (!network || !network->m_thread->isRunning())
            return;
        TQQueuedCall::block(network, [network] {
            delete network->m_manager;
            network->m_manager = nullptr;
        });
        network->m_thread->quit();
        network->m_thread->wait();
    }

    static inline ImageNetwork *s_network = nullptr;
    QThread *m_thread = nullptr;
    QNetworkAccessManager *m_manager = nullptr;
};

bool isFetchable(const QUrl &url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

} // namespace

ImageLoader *ImageLoader::create()
{
    auto *made = new ImageLoader;
    // A decode still running as the program ends would use the image plugins once they are gone.
    qAddPostRoutine([] {
        ImageLoader *l = ImageLoader::shared();
        l->m_decoders.clear();
        l->m_decoders.waitForDone();
    });
    return made;
}

ImageLoader *ImageLoader::make()
{
    return TQLongLived<ImageLoader>::make(&ImageLoader::create);
}

ImageLoader *ImageLoader::shared()
{
    return TQLongLived<ImageLoader>::get("ImageLoader", &ImageLoader::create);
}

ImageLoader::ImageLoader(QObject *parent) : QObject(parent)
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
    QMetaObject::invokeMethod(
        this, [this, url, sizer] { startFetch(url, shownSize(sizer)); }, Qt::QueuedConnection);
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
    ImageNetwork *network = ImageNetwork::shared();
    const int timeout = m_timeoutMs;
    // The loader lives as long as the program.
    TQQueuedCall::post(network, [this, network, url, shown, timeout] {
        network->get(url, timeout, [this, url, shown](const QByteArray &bytes, const QString &error) {
            TQQueuedCall::post(this, [this, url, shown, bytes, error] { received(url, shown, bytes, error); });
        });
    });
}

void ImageLoader::received(const QUrl &url, const QSize &shown, const QByteArray &bytes, const QString &error)
{
    if (!error.isNull()) {
        qCWarning(cwPlatform) << "ImageLoader: no image from" << url.toString() << error;
        finish(url, Decoded(), true);
        return;
    }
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
