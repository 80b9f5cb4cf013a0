#pragma once
// The shapes in which the service hands out catalogue entries (album cards, track details, chart
// rows, song-list cards, search hits, slice indexes), built from the fixtures and the caller's state.
#include "ServiceCatalogue.h"
#include "ServiceUserState.h"

#include <QJsonArray>
#include <QJsonObject>

#include <functional>

class CatalogueViews
{
public:
    static QJsonObject albumCard(const QJsonObject &album);
    static QJsonObject albumDetail(const QJsonObject &album, const ServiceUser &user, int commentCount);
    static QJsonObject trackDetail(const ServiceCatalogue::Track &t, const ServiceUser &user);
    static QJsonObject rankTrack(const ServiceCatalogue::Track &t, const ServiceUser &user, int no);
    static QJsonObject favouriteTrack(const ServiceCatalogue::Track &t);
    static QJsonObject freeTrialTrack(const ServiceCatalogue::Track &t);
    static QJsonObject songlistCard(const QJsonObject &list);
    static QJsonObject songlistDetail(const QJsonObject &list, const ServiceCatalogue &c, const ServiceUser &user);
    // `id`: the list's id in the form the service answers with.
    static QJsonObject ownPlaylist(const OwnPlaylist &p, const ServiceCatalogue &c, const QJsonValue &id);
    static QJsonObject sliceIndex(const ServiceCatalogue::Quality &q, const QString &baseUrl);

    // {"number","totalPages","totalElements","content"} for one page of items (pageNo from 0).
    static QJsonObject page(const QJsonArray &all, qint64 pageNo, qint64 pageSize);
    // The same page of `total` items, each made by `item(i)` only for the page's own positions.
    static QJsonObject page(qint64 total, qint64 pageNo, qint64 pageSize,
                            const std::function<QJsonValue(qint64)> &item);
    static QJsonArray slice(const QJsonArray &all, qint64 pageNo, qint64 pageSize);

    // Wraps every case-insensitive occurrence of keyword in "<em>" and "</em>".
    static QString highlight(const QString &text, const QString &keyword);

    static int userGrade(const ServiceUser &user);
    // Drops the keys only the fixtures use (slice parameters) from a copy.
    static QJsonObject stripInternal(QJsonObject o);
};
