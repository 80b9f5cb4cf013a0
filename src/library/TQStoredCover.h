#pragma once
// What the library stores of a file's cover. The views draw a local cover at 200 points at most
// (the album page), 400 pixels on a screen of twice the density, and the album grid shows one
// cover per album: a row keeps its file's cover only when it is the first of its album in a sync,
// and a cover heavier than a view needs is kept as a copy scaled to that. Hi-res files carry
// covers of megabytes, and a library of thousands of them would otherwise store gigabytes.
#include <QByteArray>
#include <QSet>
#include <QString>

class TQStoredCover
{
public:
    // The side, in pixels, of the largest cover any view draws.
    static constexpr int kLargestDrawn = 400;
    // A cover up to this size is stored as it is (re-encoding it would cost more than it saves).
    static constexpr qsizetype kKeptBytes = 128 * 1024;

    // `cover` as the library stores it: as it is when small, else a JPEG of it scaled to fit
    // kLargestDrawn; empty when it is too large and no image either.
    static QByteArray fitted(const QByteArray &cover);

    // One sync's albums: the cover a file of `album` by `artist` stores (fitted), or null bytes
    // (no value: the album's cover) when an earlier file of the same album stored one. A file
    // without a cover stores empty bytes, as always.
    QByteArray forAlbum(const QString &album, const QString &artist, const QByteArray &cover);

private:
    QSet<QString> m_covered;
};
