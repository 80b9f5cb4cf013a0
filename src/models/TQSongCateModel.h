/*
 * Holds one category and its factories; groups keep lists of these through shared pointers.
 */
#pragma once
// One song-list category, a tag under its group; filled key by key.
#include "foundation/NSBaseModel.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <memory>

class TQSongCateModel;
using TQSongCateModelPtr = std::shared_ptr<TQSongCateModel>;

class TQSongCateModel : public NSKeyValueModel<TQSongCateModel>
{
public:
    QString name;
    // 0 when no id was read.
    qint64 categoryId = 0;
    QString icon;
    // A number, not a pointer to the group object; groups reach their categories through
    // cateSubModels, so no ownership cycle arises.
    qint64 parent = 0;

    static const ModelMapping::FieldTable<TQSongCateModel> &fieldTable();

    static TQSongCateModelPtr SongCateModelWithDict(const QVariantMap &dict);
    static TQSongCateModelPtr SongCateModelWithDict(const QJsonObject &dict);
    static QList<TQSongCateModelPtr> SongCateModelsWithDict(const QVariantList &array);
    static QList<TQSongCateModelPtr> SongCateModelsWithDict(const QJsonArray &array);
};
