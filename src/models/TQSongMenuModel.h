#pragma once
// One of the logged-in user's own song lists.
#include "foundation/NSBaseModel.h"

#include <QList>

class TQSongMenuModel;
using TQSongMenuModelPtr = std::shared_ptr<TQSongMenuModel>;

class TQSongMenuModel : public NSKeyValueModel<TQSongMenuModel>
{
public:
    qint64 songMenuId = 0; // local table only, never from the service
    QString songMenuName;  // JSON key "name"
    qint64 count = 0;
    QString iconUrl;
    QVariant playlistId; // as the reply gave it: a number or a text; sent back unchanged

    static const ModelMapping::FieldTable<TQSongMenuModel> &fieldTable();

    static TQSongMenuModelPtr SongMenuModelWithDict(const QVariantMap &dict);
    static TQSongMenuModelPtr SongMenuModelWithDict(const QJsonObject &dict);
    static QList<TQSongMenuModelPtr> SongMenuModelsWithDict(const QVariantList &array);
    static QList<TQSongMenuModelPtr> SongMenuModelsWithDict(const QJsonArray &array);

    // "name" fills songMenuName.
    void setValueForUndefinedKey(const QVariant &value, const QString &key) override;
};
