#include "player/TQSliceFetch.h"

#include "player/PlayerLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
// What the network may hold back for a reply before we have read it: an endless body is then
// paced by our reading, and cut off at the cap, instead of piling up in memory.
constexpr qint64 kReadBufferBytes = 1 << 20;
} // namespace

TQSliceFetch::TQSliceFetch(QNetworkAccessManager *nam, const QString &url, const QString &dest,
                           const Policy &policy, QObject *parent)
    : QObject(parent), m_nam(nam), m_url(url), m_dest(dest), m_policy(policy)
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &TQSliceFetch::attempt);
    m_idle.setSingleShot(true);
    m_idle.setInterval(m_policy.timeoutMs);
    connect(&m_idle, &QTimer::timeout, this, [this] {
        if (m_reply)
            m_reply->abort(); // reported through onFinished as a failed attempt
    });
}

TQSliceFetch::~TQSliceFetch()
{
    m_done = true;
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    discardPart();
}

void TQSliceFetch::start()
{
    attempt();
}

void TQSliceFetch::cancel()
{
    m_done = true;
    m_retry.stop();
    m_idle.stop();
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    discardPart();
}

void TQSliceFetch::discardPart()
{
    if (m_part) {
        m_part->close();
        m_part->remove();
        m_part.reset();
    }
}

bool TQSliceFetch::isAllowed(const QUrl &url) const
{
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return false;
    if (url.host().isEmpty())
        return false;
    return m_hosts.isEmpty() ? url.host() == QUrl(m_url).host() : m_hosts.contains(url.host(), Qt::CaseInsensitive);
}

void TQSliceFetch::attempt()
{
    if (m_done)
        return;
    ++m_attempts;
    const QUrl url(m_url);
    if (!url.isValid() || !isAllowed(url)) {
        // A local file or any other place that is not the service's web: nothing is read.
        m_refused = true;
        QMetaObject::invokeMethod(
            this, [this] { fail(QStringLiteral("refused: %1 is no web address of the service").arg(m_url)); },
            Qt::QueuedConnection);
        return;
    }
    m_tooLarge = false;
    // The track's folder may have been emptied while it played: make it again.
    QDir().mkpath(QFileInfo(m_dest).absolutePath());
    m_part = std::make_unique<QFile>(m_dest + QStringLiteral(".part"));
    if (!m_part->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_part.reset();
        fail(QStringLiteral("cannot write %1").arg(m_dest));
        return;
    }
    QNetworkRequest request{url};
    request.setTransferTimeout(m_policy.timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    m_reply = m_nam->get(request);
    m_reply->setReadBufferSize(kReadBufferBytes);
    QNetworkReply *reply = m_reply;
    connect(m_reply, &QNetworkReply::redirected, this, [this, reply](const QUrl &to) {
        if (isAllowed(to)) {
            emit reply->redirectAllowed();
            return;
        }
        m_refused = true;
        reply->abort();
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &TQSliceFetch::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &TQSliceFetch::onFinished);
    m_idle.start();
}

void TQSliceFetch::onReadyRead()
{
    if (!m_reply || !m_part)
        return;
    m_idle.start();
    const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (announced > m_policy.maxBytes || m_part->pos() + m_reply->bytesAvailable() > m_policy.maxBytes) {
        m_tooLarge = true;
        m_reply->abort();
        return;
    }
    const QByteArray chunk = m_reply->readAll();
    if (m_part->write(chunk) != chunk.size())
        m_reply->abort();
}

void TQSliceFetch::onFinished()
{
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    m_idle.stop();
    if (!reply)
        return;
    reply->deleteLater();
    if (m_done)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_part && !m_tooLarge && reply->bytesAvailable() > 0) {
        if (m_part->pos() + reply->bytesAvailable() > m_policy.maxBytes)
            m_tooLarge = true;
        else
            m_part->write(reply->readAll());
    }
    const qint64 expected = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    const qint64 got = m_part ? m_part->size() : -1;
    QString why;
    if (m_refused)
        why = QStringLiteral("refused: redirected to %1, no web address of the service")
                  .arg(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl().toString());
    else if (m_tooLarge)
        why = QStringLiteral("refused: larger than %1 bytes").arg(m_policy.maxBytes);
    else if (reply->error() != QNetworkReply::NoError)
        why = reply->errorString();
    else if (status != 200)
        why = QStringLiteral("HTTP status %1").arg(status);
    else if (!m_part || !m_part->flush())
        why = QStringLiteral("cannot write %1").arg(m_dest);
    else if (expected > 0 && got != expected)
        why = QStringLiteral("cut off after %1 of %2 bytes").arg(got).arg(expected);
    else if (got <= 0)
        why = QStringLiteral("empty body");
    if (!why.isEmpty()) {
        fail(why);
        return;
    }
    m_part->close();
    // A captive portal's page or a body cut off without a length would otherwise be kept.
    const QString bad = cwaudio::checkFlacFile(m_part->fileName(), m_expect);
    if (!bad.isEmpty()) {
        fail(QStringLiteral("refused: ") + bad);
        return;
    }
    QFile::remove(m_dest);
    if (!m_part->rename(m_dest)) {
        fail(QStringLiteral("cannot rename to %1").arg(m_dest));
        return;
    }
    m_part.reset();
    m_done = true;
    emit finished();
}

void TQSliceFetch::fail(const QString &why)
{
    discardPart();
    qCDebug(cwPlayer).noquote() << "当前下载出错了！！！！！！" << m_url << why << "attempt" << m_attempts;
    if (m_attempts >= m_policy.maxAttempts || m_refused) {
        m_done = true;
        emit failed(why);
        return;
    }
    int backoff = m_policy.firstBackoffMs;
    for (int i = 1; i < m_attempts && backoff < m_policy.maxBackoffMs; ++i)
        backoff *= 2;
    m_retry.start(qMin(backoff, m_policy.maxBackoffMs));
}
