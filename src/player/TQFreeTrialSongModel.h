#pragma once
#include "foundation/ModelMapping.h"
#include "models/TQLocalMusicModel.h"

#include <QJsonArray>
#include <memory>

struct TQFreeTrialSongModel;
using TQFreeTrialSongModelPtr = std::shared_ptr<TQFreeTrialSongModel>;

// One track of the service's free-trial list, filled key by key from one element of its reply.
struct TQFreeTrialSongModel
{
    qint64 albumId = 0;
    QString albumName;
    QString artist;
    QString duration;
    QString largeIcon;
    qint64 musicId = 0;
    QString name;
    qint64 rights = 0;
    QString smallIcon;

    static const ModelMapping::FieldTable<TQFreeTrialSongModel> &fieldTable();
    static TQFreeTrialSongModelPtr modelWithDict(const QJsonObject &dict);

    // The queue entry that plays it: title, artist and track id only, marked as a free trial.
    TQLocalMusicModelPtr queueEntry() const;
    // The queue entries of the reply's "items", in its order.
    static QList<TQLocalMusicModelPtr> queueEntries(const QJsonArray &items);
};
