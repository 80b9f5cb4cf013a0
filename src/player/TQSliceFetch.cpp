#include "player/TQSliceFetch.h"
#include "platform/TQNetworkAccess.h"

#include "player/PlayerLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>

namespace {
// What the network may hold back for a reply before we have read it: an endless body is then
// paced by our reading, and cut off at the cap, instead of piling up in memory.
constexpr qint64 kReadBufferBytes = 1 << 20;

// A pause of `first` doubled for each failure after the first, up to `cap`.
int doubled(int first, int failures, int cap)
{
    qint64 pause = first;
    for (int i = 1; i < failures && pause < cap; ++i)
        pause *= 2;
    return int(qMin<qint64>(pause, cap));
}

// The service's answer that the slice is not to be had (not found, gone, not allowed), unlike a
// server that is busy or broken for now, or a request that took too long.
bool cannotBeHad(int status)
{
    return status >= 400 && status < 500 && status != 408 && status != 429;
}
} // namespace

TQSliceFetch::TQSliceFetch(QNetworkAccessManager *nam, const QString &url, const QString &dest, const Policy &policy,
                           QObject *parent)
    : QObject(parent)
    , m_nam(nam)
    , m_url(url)
    , m_dest(dest)
    , m_policy(policy)
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &TQSliceFetch::attempt);
    m_idle.setSingleShot(true);
    m_idle.setInterval(m_policy.timeoutMs);
    connect(&m_idle, &QTimer::timeout, this, [this] {
        if (!m_reply)
            return;
        m_stalled = true;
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
    m_attemptClock.start();
    const QUrl url(m_url);
    if (!url.isValid() || !isAllowed(url)) {
        // A local file or any other place that is not the service's web: nothing is read.
        m_refused = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                fail(Failure::CannotHave, QStringLiteral("refused: %1 is no web address of the service").arg(m_url));
            },
            Qt::QueuedConnection);
        return;
    }
    m_tooLarge = false;
    m_stalled = false;
    m_writeFailed = false;
    m_noSpace = false;
    // The track's folder may have been emptied while it played: make it again.
    QDir().mkpath(QFileInfo(m_dest).absolutePath());
    m_part = std::make_unique<QFile>(m_dest + QStringLiteral(".part"));
    // Unbuffered: a write that the disk cannot take fails at once, with its reason.
    if (!m_part->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        const bool full = m_part->error() == QFileDevice::ResourceError;
        const QString why = m_part->errorString();
        m_part.reset();
        fail(full ? Failure::DiskFull : Failure::CannotHave, QStringLiteral("cannot write %1: %2").arg(m_dest, why));
        return;
    }
    QNetworkRequest request{url};
    // A backstop only: the fetch's own clock ends a silent reply first, and knows why.
    request.setTransferTimeout(m_policy.timeoutMs + 5000);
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
    m_idle.start(idleAllowanceMs());
}

int TQSliceFetch::idleAllowanceMs() const
{
    // Half of what is left to play: a dead connection found then leaves the other half for the
    // slice to come again. Never less than a link's slow first answer may take (longer for each
    // dead connection in a row, so a slow server is still waited for), never more than the bound.
    const int floor = doubled(m_policy.stallFloorMs, m_stalls + 1,
                              qMax(m_policy.stallFloorMs, m_policy.stallFloorMaxMs));
    const qint64 ahead = m_msAhead ? m_msAhead() : -1;
    if (ahead < 0)
        return m_policy.timeoutMs;
    return int(std::clamp<qint64>(ahead / 2, qMin(floor, m_policy.timeoutMs), m_policy.timeoutMs));
}

bool TQSliceFetch::writeChunk(const QByteArray &chunk)
{
    if (m_part->write(chunk) == chunk.size())
        return true;
    m_writeFailed = true;
    m_noSpace = m_part->error() == QFileDevice::ResourceError;
    return false;
}

void TQSliceFetch::onReadyRead()
{
    if (!m_reply || !m_part)
        return;
    m_idle.start(idleAllowanceMs());
    const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (announced > m_policy.maxBytes || m_part->pos() + m_reply->bytesAvailable() > m_policy.maxBytes) {
        m_tooLarge = true;
        m_reply->abort();
        return;
    }
    if (!writeChunk(m_reply->readAll()))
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
    if (m_part && !m_tooLarge && !m_writeFailed && reply->bytesAvailable() > 0) {
        if (m_part->pos() + reply->bytesAvailable() > m_policy.maxBytes)
            m_tooLarge = true;
        else
            writeChunk(reply->readAll());
    }
    const qint64 expected = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    const qint64 got = m_part ? m_part->size() : -1;
    QString why;
    Failure kind = Failure::Outage;
    if (m_refused) {
        kind = Failure::CannotHave;
        why = QStringLiteral("refused: redirected to %1, no web address of the service")
                  .arg(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl().toString());
    } else if (m_tooLarge) {
        kind = Failure::CannotHave;
        why = QStringLiteral("refused: larger than %1 bytes").arg(m_policy.maxBytes);
    } else if (m_writeFailed || (m_part && !m_part->flush())) {
        // Asked again like an outage: a disk that is full now may have room later.
        kind = m_noSpace || (m_part && m_part->error() == QFileDevice::ResourceError) ? Failure::DiskFull
                                                                                      : Failure::CannotHave;
        why = QStringLiteral("cannot write %1: %2").arg(m_dest, m_part ? m_part->errorString() : QString());
    } else if (m_stalled) {
        why = QStringLiteral("nothing came for %1 ms: the connection is taken for dead").arg(m_idle.interval());
    } else if (reply->error() != QNetworkReply::NoError && !cannotBeHad(status)) {
        why = reply->errorString();
    } else if (status != 200) {
        kind = cannotBeHad(status) ? Failure::CannotHave : Failure::Outage;
        why = QStringLiteral("HTTP status %1").arg(status);
    } else if (!m_part) {
        kind = Failure::CannotHave;
        why = QStringLiteral("cannot write %1").arg(m_dest);
    } else if (expected > 0 && got != expected) {
        why = QStringLiteral("cut off after %1 of %2 bytes").arg(got).arg(expected);
    } else if (got <= 0) {
        kind = Failure::CannotHave;
        why = QStringLiteral("empty body");
    }
    if (!why.isEmpty()) {
        fail(kind, why);
        return;
    }
    m_part->close();
    // A captive portal's page or a body cut off without a length would otherwise be kept.
    const QString bad = cwaudio::checkFlacFile(m_part->fileName(), m_expect);
    if (!bad.isEmpty()) {
        fail(Failure::CannotHave, QStringLiteral("refused: ") + bad);
        return;
    }
    QFile::remove(m_dest);
    if (!m_part->rename(m_dest)) {
        fail(Failure::CannotHave, QStringLiteral("cannot rename to %1").arg(m_dest));
        return;
    }
    m_part.reset();
    m_done = true;
    emit finished();
}

void TQSliceFetch::fail(Failure kind, const QString &why)
{
    discardPart();
    const bool stalled = m_stalled;
    m_stalls = stalled ? m_stalls + 1 : 0;
    if (kind == Failure::CannotHave) {
        m_outages = 0;
        ++m_refusals;
        qCDebug(cwPlayer).noquote() << "当前下载出错了！！！！！！" << m_url << why << "attempt" << m_attempts;
        if (m_refusals >= m_policy.maxAttempts || m_refused || m_lastTry) {
            m_done = true;
            emit failed(why);
            return;
        }
        m_retry.start(doubled(m_policy.firstBackoffMs, m_refusals, m_policy.maxBackoffMs));
        return;
    }
    ++m_outages;
    if (m_lastTry) {
        m_done = true;
        emit failed(why);
        return;
    }
    qCDebug(cwPlayer).noquote() << "当前下载出错了！！！！！！" << m_url << why << "attempt" << m_attempts
                                << "(asked again until it comes)";
    if (kind == Failure::DiskFull)
        emit diskFull(why); // the downloader says it once
    else if (stalled)
        qCInfo(cwPlayer).noquote() << "slice download:" << m_url << why;
    if (stalled) {
        // The next attempt goes out on connections of its own: the dead one may not be the only one.
        if (m_fresh)
            m_nam = m_fresh();
        else if (!m_own)
            m_nam = m_own = TQNetworkAccess::makeManager(this);
    }
    // The pause counts from the attempt's start: a dead connection waited for already.
    const int pause = doubled(m_policy.outageBackoffMs, m_outages, m_policy.outageMaxBackoffMs);
    m_retry.start(int(qMax<qint64>(0, pause - m_attemptClock.elapsed())));
}
