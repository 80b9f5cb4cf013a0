#pragma once
// Identical blobs and texts read in one go share one copy: the tracks of an album carry the same
// cover, album, artist and folder, and a library of thousands of tracks would otherwise hold each
// of them once per track.
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <utility>

class TQBlobPool
{
public:
    // The pooled copy of these bytes, made on first sight.
    QByteArray intern(QByteArrayView bytes);
    // The pooled text of these UTF-8 bytes, decoded on first sight.
    QString internText(QByteArrayView utf8);

private:
    // Keys view the data of their own value, which the pool keeps alive and never changes.
    QHash<QByteArrayView, QByteArray> m_blobs;
    // Keys view the first of the pair: the bytes the text was decoded from.
    QHash<QByteArrayView, std::pair<QByteArray, QString>> m_texts;
};
