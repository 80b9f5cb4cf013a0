// HTTP through Qt's network library: the module behind NetworkAccess.h.
#include "platform/network/NetworkAccess.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>

namespace {

// requestOf and error() pass these values through as plain ints, so both sets must stay equal; a
// mismatch stops the build here instead of picking another policy at run time.
static_assert(int(cwnet::RedirectPolicy::Manual) == QNetworkRequest::ManualRedirectPolicy);
static_assert(int(cwnet::RedirectPolicy::NoLessSafe) == QNetworkRequest::NoLessSafeRedirectPolicy);
static_assert(int(cwnet::RedirectPolicy::SameOrigin) == QNetworkRequest::SameOriginRedirectPolicy);
static_assert(int(cwnet::RedirectPolicy::UserVerified) == QNetworkRequest::UserVerifiedRedirectPolicy);
static_assert(cwnet::kNoError == QNetworkReply::NoError);
static_assert(cwnet::kUnknownNetworkError == QNetworkReply::UnknownNetworkError);

QNetworkRequest requestOf(const cwnet::NetworkRequest &r)
{
    QNetworkRequest request(r.url);
    if (r.systemTls)
        request.setSslConfiguration(QSslConfiguration::defaultConfiguration());
    // Raw headers go in first, so a non-empty contentType set below replaces a Content-Type given
    // among them.
    for (const auto &[name, value] : r.rawHeaders)
        request.setRawHeader(name, value);
    if (!r.contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, r.contentType);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, int(r.redirectPolicy));
    request.setMaximumRedirectsAllowed(r.maxRedirects);
    // With 0 or less no timeout is set, and Qt then lets a stalled transfer wait on.
    if (r.transferTimeoutMs > 0)
        request.setTransferTimeout(r.transferTimeoutMs);
    return request;
}

// Forwards to one running QNetworkReply. Each callback is connected with a context object, so it
// ends by itself when that object or the reply is destroyed.
class QtReply : public cwnet::NetworkReply
{
public:
    // A child of the manager, as the reply is: the manager deletes its replies first, then these.
    QtReply(QNetworkReply *reply, QNetworkAccessManager *manager) : NetworkReply(manager), m_reply(reply) {}
    // If the manager has already deleted the reply, the QPointer is null and this delete does
    // nothing; otherwise the reply goes with its wrapper.
    ~QtReply() override { delete m_reply.data(); }

    QIODevice *body() override { return m_reply; }
    // Before a response has arrived the attribute is invalid and toInt() gives 0.
    int httpStatus() const override { return m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }
    QByteArray contentType() const override { return m_reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(); }
    qint64 contentLength() const override
    {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        // A missing header gives -1, which keeps an unknown length apart from a body of 0 bytes.
        return length.isValid() ? length.toLongLong() : -1;
    }
    QUrl redirectionTarget() const override
    {
        // Empty when the response is no redirect; the target may be relative, to be resolved
        // against the request's URL.
        return m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    }
    int error() const override { return m_reply->error(); }
    QString errorString() const override { return m_reply->errorString(); }
    void abort() override { m_reply->abort(); }
    void setReadBufferSize(qint64 bytes) override { m_reply->setReadBufferSize(bytes); }
    // Under UserVerified, Qt holds a redirect until this signal is emitted from outside, normally
    // while handling redirected().
    void allowRedirect() override { emit m_reply->redirectAllowed(); }

    void onMetaDataChanged(QObject *context, std::function<void()> callback) override
    {
        QObject::connect(m_reply, &QNetworkReply::metaDataChanged, context, std::move(callback));
    }
    void onReadyRead(QObject *context, std::function<void()> callback) override
    {
        QObject::connect(m_reply, &QNetworkReply::readyRead, context, std::move(callback));
    }
    void onDownloadProgress(QObject *context, std::function<void(qint64, qint64)> callback) override
    {
        // Qt reports the second number, the total, as -1 when the size is unknown.
        QObject::connect(m_reply, &QNetworkReply::downloadProgress, context, std::move(callback));
    }
    void onRedirected(QObject *context, std::function<void(const QUrl &)> callback) override
    {
        QObject::connect(m_reply, &QNetworkReply::redirected, context, std::move(callback));
    }
    void onFinished(QObject *context, std::function<void()> callback) override
    {
        QObject::connect(m_reply, &QNetworkReply::finished, context, std::move(callback));
    }
    // Removes all connections from this reply to the context at once, whichever of the methods
    // above made them.
    void dropCallbacks(QObject *context) override { m_reply->disconnect(context); }

private:
    QPointer<QNetworkReply> m_reply;
};

class QtAccess : public cwnet::NetworkAccess
{
public:
    cwnet::NetworkReply *get(const cwnet::NetworkRequest &request) override
    {
        // The request is already under way when it is wrapped; its signals come later, through the
        // event loop.
        return new QtReply(m_manager.get(requestOf(request)), &m_manager);
    }
    cwnet::NetworkReply *send(const cwnet::NetworkRequest &request, const QByteArray &verb,
                              const QByteArray &body) override
    {
        return new QtReply(m_manager.sendCustomRequest(requestOf(request), verb, body), &m_manager);
    }

private:
    QNetworkAccessManager m_manager;
};

cwnet::NetworkAccess *makeAccess()
{
    return new QtAccess;
}

// Static storage, so the pointer given out below stays valid while the module is loaded.
const cwnet::NetworkEntry kEntry{makeAccess};

} // namespace

// C linkage keeps the name unmangled, so it can be looked up by name at run time.
extern "C" Q_DECL_EXPORT const cwnet::NetworkEntry *cw_network_entry()
{
    return &kEntry;
}
