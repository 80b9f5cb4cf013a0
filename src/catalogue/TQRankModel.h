#pragma once
// One chart of a period as the charts tab lists it: its category and its leading tracks.
#include "foundation/NSBaseModel.h"
#include "models/TQRankMusicModel.h"

#include <QJsonArray>

class TQRankModel;
using TQRankModelPtr = std::shared_ptr<TQRankModel>;

class TQRankModel : public NSKeyValueModel<TQRankModel>
{
public:
    QString categoryIcon;
    QString categoryName;
    qint64 categoryId = 0;
    QList<TQRankMusicModelPtr> musics; // from "items"

    static const ModelMapping::FieldTable<TQRankModel> &fieldTable();
    void setValueForUndefinedKey(const QVariant &value, const QString &key) override;

    static TQRankModelPtr rankModelWithDict(const QJsonObject &dict);
    // Elements that are not objects are skipped; a value that is not an array gives none.
    static QList<TQRankModelPtr> rankModelsWithDict(const QJsonValue &array);

    // The label of a chart period: "D" day, "W" week, anything else month.
    static QString periodTitle(const QString &type);
};
