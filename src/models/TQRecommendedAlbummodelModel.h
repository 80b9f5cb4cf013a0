/*
 * Holds the values of one recommended album and offers factories for a single album or a list,
 * from variant or JSON input.
 */
#pragma once
// A recommended album of the home page, filled key by key.
#include "foundation/NSBaseModel.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <memory>

class TQRecommendedAlbummodelModel;
using TQRecommendedAlbummodelModelPtr = std::shared_ptr<TQRecommendedAlbummodelModel>;

class TQRecommendedAlbummodelModel : public NSKeyValueModel<TQRecommendedAlbummodelModel>
{
public:
    // Plain rather than optional: 0 may mean that no id was read.
    qint64 albumId = 0;
    QString icon;
    bool isHiRes = false;
    bool isHot = false;
    bool isPlus = false;
    QString title;
    QString promotion;
    QString artist;

    // The returned reference is to a function-local static, so it stays valid until program exit.
    static const ModelMapping::FieldTable<TQRecommendedAlbummodelModel> &fieldTable();

    static TQRecommendedAlbummodelModelPtr RecommendedAlbumModelWithDict(const QVariantMap &dict);
    static TQRecommendedAlbummodelModelPtr RecommendedAlbumModelWithDict(const QJsonObject &dict);
    static QList<TQRecommendedAlbummodelModelPtr> RecommendedAlbumModelsWithDict(const QVariantList &array);
    static QList<TQRecommendedAlbummodelModelPtr> RecommendedAlbumModelsWithDict(const QJsonArray &array);
};
