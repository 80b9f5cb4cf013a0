#pragma once
// One of the service's song lists as a card: the record behind every song-list tile, the record a
// song-list search hit becomes when clicked, and what opens a song-list detail page.
// Filled key by key; "description" lands in `introduction`, other unknown keys are dropped.
#include "foundation/NSBaseModel.h"

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QVariantList>
#include <memory>

class TQMusicMenuModel;
using TQMusicMenuModelPtr = std::shared_ptr<TQMusicMenuModel>;

class TQMusicMenuModel : public NSKeyValueModel<TQMusicMenuModel>
{
public:
    qint64 count = 0;
    QString icon;
    QString name;
    qint64 musiclistId = 0; // the only field that opens or plays the list
    qint64 isHot = 0;
    QString introduction; // JSON key "description"

    static const ModelMapping::FieldTable<TQMusicMenuModel> &fieldTable();

    static TQMusicMenuModelPtr songMenuModelWithDict(const QVariantMap &dict);
    static TQMusicMenuModelPtr songMenuModelWithDict(const QJsonObject &dict);
    // An array despite the name; no array gives an empty list.
    static QList<TQMusicMenuModelPtr> songMenuModelsWithDict(const QVariantList &array);
    static QList<TQMusicMenuModelPtr> songMenuModelsWithDict(const QJsonArray &array);
    static QList<TQMusicMenuModelPtr> songMenuModelsWithDict(const QJsonValue &array);

    void setValueForUndefinedKey(const QVariant &value, const QString &key) override;
};
