/*
 * Looks bytes up by content through the caller's view, so a hit copies no data; a miss makes an
 * owned copy first and files it under a view of that copy, since the caller's buffer may not last.
 */
#include "db/TQBlobPool.h"

QByteArray TQBlobPool::intern(QByteArrayView bytes)
{
    const auto it = m_blobs.constFind(bytes);
    if (it != m_blobs.constEnd())
        return it.value();
    const QByteArray copy = bytes.toByteArray();
    m_blobs.insert(QByteArrayView(copy), copy);
    return copy;
}

QString TQBlobPool::internText(QByteArrayView utf8)
{
    const auto it = m_texts.constFind(utf8);
    if (it != m_texts.constEnd())
        return it.value().second;
    const QByteArray key = utf8.toByteArray();
    const QString text = QString::fromUtf8(key);
    m_texts.insert(QByteArrayView(key), {key, text});
    return text;
}
