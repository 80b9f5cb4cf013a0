#pragma once
// One page of an artist's albums. The service has no such request, so the artist page of a
// search hit builds it from an album search for the artist's name.
#include "models/TQAlbumSModel.h"
#include "models/TQArtistSModel.h"

#include <QJsonArray>
#include <QVariantMap>
#include <memory>

class TQSearchArtistQueryResult;
using TQSearchArtistQueryResultPtr = std::shared_ptr<TQSearchArtistQueryResult>;

class TQSearchArtistQueryResult
{
public:
    qint64 number = 0;
    QList<QVariantMap> content;
    bool lastPage = true;
    qint64 numberOfElements = 0;
    qint64 totalPages = 1;
    qint64 size = 0;
    bool last = true;
    bool firstPage = true;
    qint64 totalElements = 0;
    bool first = true;

    // The album hits that belong to the artist: those whose artist text names the artist
    // (letter case aside), in the hits' order. The name shown is the hit's plain name.
    static TQSearchArtistQueryResultPtr resultWithAlbumHits(const QString &artistName, const QJsonArray &hits);
};
