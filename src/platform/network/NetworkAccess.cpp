#include "platform/network/NetworkAccess.h"

#include "platform/TQProgramModule.h"

#include <QBuffer>
#include <QDebug>
#include <QPointer>

#include <mutex>
#include <vector>

namespace cwnet {

namespace {

std::once_flag g_once;
const NetworkEntry *g_entry = nullptr;
QString g_why; // why the module did not open

// A request made while the module cannot be opened: it fails once the event loop runs again, as
// an unreachable host would, so each caller reports it on its own error path.
class UnavailableReply : public NetworkReply
{
public:
    explicit UnavailableReply(QObject *parent) : NetworkReply(parent)
    {
        QMetaObject::invokeMethod(this, [this] { finish(); }, Qt::QueuedConnection);
    }

    QIODevice *body() override { return &m_body; }
    int httpStatus() const override { return 0; }
    QByteArray contentType() const override { return {}; }
    qint64 contentLength() const override { return -1; }
    QUrl redirectionTarget() const override { return {}; }
    int error() const override { return kUnknownNetworkError; }
    QString errorString() const override { return QStringLiteral("The network is unavailable: %1").arg(g_why); }
    void abort() override { finish(); }
    void setReadBufferSize(qint64) override {}
    void allowRedirect() override {}

    void onMetaDataChanged(QObject *, std::function<void()>) override {}
    void onReadyRead(QObject *, std::function<void()>) override {}
    void onDownloadProgress(QObject *, std::function<void(qint64, qint64)>) override {}
    void onRedirected(QObject *, std::function<void(const QUrl &)>) override {}
    void onFinished(QObject *context, std::function<void()> callback) override
    {
        m_finished.push_back({context, std::move(callback)});
    }
    void dropCallbacks(QObject *context) override
    {
        std::erase_if(m_finished, [context](const Callback &c) { return c.context == context; });
    }

private:
    struct Callback
    {
        QPointer<QObject> context;
        std::function<void()> callback;
    };

    // Once, as a reply's finished signal comes once.
    void finish()
    {
        if (m_done)
            return;
        m_done = true;
        const std::vector<Callback> callbacks = std::move(m_finished);
        for (const Callback &c : callbacks)
            if (c.context)
                c.callback();
    }

    QBuffer m_body; // never opened: there is no body
    std::vector<Callback> m_finished;
    bool m_done = false;
};

class UnavailableAccess : public NetworkAccess
{
public:
    NetworkReply *get(const NetworkRequest &) override { return new UnavailableReply(&m_replies); }
    NetworkReply *send(const NetworkRequest &, const QByteArray &, const QByteArray &) override
    {
        return new UnavailableReply(&m_replies);
    }

private:
    QObject m_replies; // their parent: they die with the access
};

} // namespace

const NetworkEntry *networkModule()
{
    std::call_once(g_once, [] {
        g_entry = TQProgramModule::open<const NetworkEntry>(kNetworkModule, CW_NETWORK_ENTRY,
                                                            QStringLiteral("entry point"), &g_why);
        if (!g_entry)
            qWarning().noquote() << "network unavailable:" << g_why;
    });
    return g_entry; // never closed: its accesses live as long as their threads
}

std::unique_ptr<NetworkAccess> NetworkAccess::make()
{
    if (const NetworkEntry *module = networkModule())
        return std::unique_ptr<NetworkAccess>(module->makeAccess());
    return std::make_unique<UnavailableAccess>();
}

} // namespace cwnet
