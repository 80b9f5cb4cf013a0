#pragma once
// One of the service's song lists as its detail request returns it ("content"."ret").
// "description" fills `introduction`, "musicList" the tracks; other unknown keys are dropped.
#include "foundation/NSBaseModel.h"
#include "models/TQRankMusicModel.h"

#include <QList>
#include <optional>

class TQSongMenuDetaiModel;
using TQSongMenuDetaiModelPtr = std::shared_ptr<TQSongMenuDetaiModel>;

class TQSongMenuDetaiModel : public NSKeyValueModel<TQSongMenuDetaiModel>
{
public:
    QString introduction;
    std::optional<qint64> hasComment;
    QString icon;
    bool isfollow = false;
    QString title;
    qint64 musiclistId = 0;
    QList<TQRankMusicModelPtr> singleSongs;

    static const ModelMapping::FieldTable<TQSongMenuDetaiModel> &fieldTable();
    // No dictionary gives a model with every field empty.
    static TQSongMenuDetaiModelPtr songMenuDetailWithDict(const QJsonObject &dict);

    void setValueForUndefinedKey(const QVariant &value, const QString &key) override;
};
