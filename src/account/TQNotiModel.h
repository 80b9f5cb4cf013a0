#pragma once
// One of the service's messages to the user, as the message centre lists it.
#include "foundation/NSBaseModel.h"

#include <QJsonValue>
#include <QList>
#include <optional>

class TQNotiModel;
using TQNotiModelPtr = std::shared_ptr<TQNotiModel>;

class TQNotiModel : public NSKeyValueModel<TQNotiModel>
{
public:
    QString content; // for "other": the address it points to, when it holds one
    QString title;   // the row's text
    QString time;
    QString contentType; // "album", "musiclist" or "other"
    qint64 contentId = 0;
    qint64 status = 0;
    QString messageId; // kept as text; a number arrives as its decimal digits

    static const ModelMapping::FieldTable<TQNotiModel> &fieldTable();

    // The id the delete request sends; none when it is no whole number.
    std::optional<qint64> messageNumber() const;

    static TQNotiModelPtr NotiModelWithDict(const QJsonObject &dict);
    static TQNotiModelPtr NotiModelWithDict(const QVariantMap &dict);
    // One record per dictionary of the array, in order; no array gives none.
    static QList<TQNotiModelPtr> NotiModelsWithDict(const QJsonValue &array);
};
