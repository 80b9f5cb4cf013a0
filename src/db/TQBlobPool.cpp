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
