#pragma once
// A recommended or chart track of the home page's singles row, filled key by key.
#include "foundation/NSBaseModel.h"

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

class TQSingleMusicModel;
using TQSingleMusicModelPtr = std::shared_ptr<TQSingleMusicModel>;

class TQSingleMusicModel : public NSKeyValueModel<TQSingleMusicModel>
{
public:
    // Numbers and flags are kept as the service sent them (absent stays invalid).
    QVariant musicId;
    QString icon;
    QVariant isHiRes;
    QVariant isHot;
    QVariant isPlus;
    QString title;
    QString subTitle;
    QVariant albumId;
    QVariant isfollow;

    static const ModelMapping::FieldTable<TQSingleMusicModel> &fieldTable();

    qint64 musicIdValue() const;
    qint64 albumIdValue() const;
    bool isFollowed() const;

    static TQSingleMusicModelPtr SingleMusicModelWithDict(const QVariantMap &dict);
    static QList<TQSingleMusicModelPtr> SingleMusicModelsWithDict(const QVariant &array);
    static QList<TQSingleMusicModelPtr> SingleMusicModelsWithDict(const QJsonValue &array);
};

class TQSingleMusicCategoryModel;
using TQSingleMusicCategoryModelPtr = std::shared_ptr<TQSingleMusicCategoryModel>;

// One category of a chart with its tracks ("musiclist" in the reply).
class TQSingleMusicCategoryModel : public NSKeyValueModel<TQSingleMusicCategoryModel>
{
public:
    QString categoryName;
    // Unset when the dictionary had no "musiclist".
    std::optional<QList<TQSingleMusicModelPtr>> musiclists;

    static const ModelMapping::FieldTable<TQSingleMusicCategoryModel> &fieldTable();
    void setValueForUndefinedKey(const QVariant &value, const QString &key) override;

    QList<TQSingleMusicModelPtr> tracks() const { return musiclists.value_or(QList<TQSingleMusicModelPtr>{}); }

    static TQSingleMusicCategoryModelPtr SingleMusicCategoryModelWithDict(const QVariantMap &dict);
    static QList<TQSingleMusicCategoryModelPtr> SingleMusicCategoryModelsWithDict(const QVariant &array);
    static QList<TQSingleMusicCategoryModelPtr> SingleMusicCategoryModelsWithDict(const QJsonValue &array);
};
