/*
 * Turns raw album search hits into a single finished page of an artist's albums. Each hit is
 * mapped to a model, tested against the artist's name and, if it passes, written out as a keyed
 * map, with gaps in name and small icon filled from other fields. TQSearchArtistQueryResultModel
 * reads those maps back by the same keys.
 */
#include "search/TQSearchArtistQueryResult.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace {
// "<em>Blue</em> Sky" becomes "Blue Sky"; other markup stays.
QString withoutMarks(QString text)
{
    text.remove(QStringLiteral("<em>"));
    text.remove(QStringLiteral("</em>"));
    return text;
}

bool namesArtist(const QString &albumArtist, const QString &artist)
{
    // A blank artist name matches nothing, so the page comes out empty instead of holding every
    // hit.
    const QString want = artist.trimmed();
    if (want.isEmpty())
        return false;
    // "A / B", "A、B", "A & B": an album of several artists belongs to each.
    static const QRegularExpression separators(QStringLiteral("\\s*(?:/|、|&|,|;|，|feat\\.)\\s*"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QStringList names = albumArtist.split(separators, Qt::SkipEmptyParts);
    for (const QString &n : names)
        if (n.trimmed().compare(want, Qt::CaseInsensitive) == 0)
            return true;
    // The whole text is compared too, for an artist whose own name holds a separator: "A & B"
    // splits into "A" and "B", and neither equals "A & B".
    return albumArtist.trimmed().compare(want, Qt::CaseInsensitive) == 0;
}
} // namespace

TQSearchArtistQueryResultPtr TQSearchArtistQueryResult::resultWithAlbumHits(const QString &artistName,
                                                                            const QJsonArray &hits)
{
    auto result = std::make_shared<TQSearchArtistQueryResult>();
    for (const QJsonValue &v : hits) {
        const QJsonObject raw = v.toObject();
        const TQAlbumSModelPtr hit = ModelMapping::modelWithJSON<TQAlbumSModel>(raw);
        if (!hit || !namesArtist(hit->artist, artistName))
            continue;
        // The plain name is read from the raw hit; when it is missing, the highlighted one serves
        // with its marks taken out.
        QString name = raw.value(QStringLiteral("name")).toString();
        if (name.isEmpty())
            name = withoutMarks(hit->namelight);
        QString small = raw.value(QStringLiteral("smallIcon")).toString();
        if (small.isEmpty())
            small = hit->largeIcon;
        result->content.append({{QStringLiteral("artist"), hit->artist},
                                {QStringLiteral("artistQuery"), artistName},
                                {QStringLiteral("corporation"), raw.value(QStringLiteral("corporation")).toString()},
                                {QStringLiteral("isHiRes"), hit->isHiRes},
                                {QStringLiteral("name"), name},
                                {QStringLiteral("largeIcon"), hit->largeIcon},
                                {QStringLiteral("smallIcon"), small},
                                {QStringLiteral("indexId"), hit->indexId}});
    }
    // The counts are taken after the filter: 30 hits of which 4 name the artist give 4 in all
    // three.
    result->numberOfElements = result->totalElements = result->size = result->content.size();
    return result;
}
