#pragma once
// One track of a chart or song list, built from the service's track dictionaries.
#include "foundation/NSBaseModel.h"
#include "models/TQRateModel.h"

#include <optional>

class TQRankMusicModel;
using TQRankMusicModelPtr = std::shared_ptr<TQRankMusicModel>;

class TQRankMusicModel : public NSKeyValueModel<TQRankMusicModel>
{
public:
    QString albumName;
    QString artist;
    QString name;
    QString icon;
    std::optional<qint64> no;
    std::optional<qint64> musicId;
    bool isUp = false;
    std::optional<qint64> prjNo;
    std::optional<qint64> albumId;
    std::optional<double> promotion;
    std::optional<QList<TQRateModelPtr>> rates; // from "ratelist"; absent when the reply has none
    bool isHiRes = false;
    bool isHot = false;
    bool isPlus = false;
    bool isfollow = false;
    bool isSelected = false;

    static const ModelMapping::FieldTable<TQRankMusicModel> &fieldTable();

    static TQRankMusicModelPtr musicModelWithDict(const QVariantMap &dict);
    static TQRankMusicModelPtr musicModelWithDict(const QJsonObject &dict);
    static QList<TQRankMusicModelPtr> rankModelsWithDict(const QVariantList &array);
    static QList<TQRankMusicModelPtr> rankModelsWithDict(const QJsonArray &array);

    // "ratelist" fills rates.
    void setValueForUndefinedKey(const QVariant &value, const QString &key) override;
};
