#pragma once
// Identical blobs read in one go share one copy: the tracks of an album carry the same cover,
// and a library of thousands of tracks would otherwise hold each cover once per track.
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

class TQBlobPool
{
public:
    // The pooled copy of these bytes, made on first sight.
    QByteArray intern(QByteArrayView bytes);

private:
    // Keys view the data of their own value, which the pool keeps alive and never changes.
    QHash<QByteArrayView, QByteArray> m_blobs;
};
