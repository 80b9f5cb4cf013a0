#pragma once
// One song-list category group; filled key by key, "sub" holds its categories.
#include "foundation/NSBaseModel.h"
#include "models/TQSongCateModel.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <memory>

class TQSongParentCateModel;
using TQSongParentCateModelPtr = std::shared_ptr<TQSongParentCateModel>;

class TQSongParentCateModel : public NSKeyValueModel<TQSongParentCateModel>
{
public:
    qint64 categoryId = 0;
    QString icon;
    QString name;

    static const ModelMapping::FieldTable<TQSongParentCateModel> &fieldTable();

    static TQSongParentCateModelPtr SongParentCateModelWithDict(const QVariantMap &dict);
    static TQSongParentCateModelPtr SongParentCateModelWithDict(const QJsonObject &dict);
    static QList<TQSongParentCateModelPtr> SongParentCateModelsWithDict(const QVariantList &array);
    static QList<TQSongParentCateModelPtr> SongParentCateModelsWithDict(const QJsonArray &array);

    // The group's categories from "sub"; absent (not empty) when the group has no "sub".
    std::optional<QList<TQSongCateModelPtr>> cateSubModels;

    void setValueForUndefinedKey(const QVariant &value, const QString &key) override;
};
