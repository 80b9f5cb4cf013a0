#pragma once
#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QThreadPool>
#include <QUrl>
#include <functional>

class QLabel;

// Fills views with images from URLs, through a memory cache and a disk cache. Each view shows
// the image of the URL it was given last: a reply for an earlier URL, or for a view that is gone,
// is dropped. Network fetches have a time-out and run on a thread of their own, as do disk reads,
// writes and decoding. An image is decoded at the size of the view it is for (a target that is a
// sized widget), and a file over kMaxImageBytes (counted as it is after any inflating of a
// compressed reply) or with more pixels than kMaxImagePixels is not shown. Main thread only.
class ImageLoader : public QObject
{
    Q_OBJECT
public:
    using Apply = std::function<void(const QPixmap &)>;

    // Made once by the composition root (TQAppObjects); shared() answers that one.
    static ImageLoader *make();
    static ImageLoader *shared();

    // Shows `placeholder` (when given) at once, then the image when it arrives.
    void setImage(QLabel *view, const QUrl &url, const QPixmap &placeholder = {});
    // The general form: `apply` runs on the main thread with the image, only while `target`
    // lives and `url` is still its latest. An empty or non-http(s) URL just forgets the target.
    void loadImage(QObject *target, const QUrl &url, Apply apply);
    // Forgets the target's pending image.
    void cancel(QObject *target);

    // A picture from bytes in memory, decoded as the loader decodes a file for a view of
    // `shown` device pixels; null when the bytes are no picture or one over the caps. Any thread.
    static QImage imageFromBytes(const QByteArray &bytes, const QSize &shown);

    static QString diskCachePath();
    void setRequestTimeout(int ms) { m_timeoutMs = ms; }
    int requestTimeout() const { return m_timeoutMs; }
    void clearMemoryCache();
    bool isInMemory(const QUrl &url) const;
    // Fetches under way (from disk or network, decoding included).
    int fetchesUnderWay() const { return int(m_waiting.size()); }

    static constexpr int kDefaultTimeoutMs = 15000;
    static constexpr qint64 kMaxImageBytes = 8 * 1024 * 1024;
    static constexpr qint64 kMaxImagePixels = 4096LL * 4096;
    // The longest side an image gets for a view whose size is not known yet.
    static constexpr int kUnsizedSide = 1024;

signals:
    // One fetch of `url` ended (from disk or network); `ok` false when no image came.
    void fetched(const QUrl &url, bool ok, bool fromNetwork);

private:
    static ImageLoader *create();
    explicit ImageLoader(QObject *parent = nullptr);

    struct Waiter
    {
        QPointer<QObject> target;
        Apply apply;
    };
    // A decoded image and the size of the file's own picture.
    struct Decoded
    {
        QImage image;
        QSize source;
    };
    struct Cached
    {
        QPixmap pixmap;
        QSize source;
    };

    // `shown`: the device pixels the image is for; invalid when unknown.
    void startFetch(const QUrl &url, const QSize &shown);
    void fetchFromNetwork(const QUrl &url, const QSize &shown);
    // On the main thread: what the network thread took in for `url` (empty with an error text
    // when no whole file came).
    void received(const QUrl &url, const QSize &shown, const QByteArray &bytes, const QString &error);
    void finish(const QUrl &url, const Decoded &decoded, bool fromNetwork);
    QString diskFile(const QUrl &url) const;
    static QSize shownSize(const QObject *target);

    // Decoding holds a whole picture for a moment: two at a time bound what that costs.
    QThreadPool m_decoders;
    QCache<QString, Cached> m_memory;
    QHash<QString, QList<Waiter>> m_waiting; // by URL text, fetch in flight
    QHash<QObject *, QString> m_latest;      // each target's latest URL
    QSet<QObject *> m_watched;
    int m_timeoutMs = kDefaultTimeoutMs;
};
