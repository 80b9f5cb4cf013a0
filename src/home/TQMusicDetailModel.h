#pragma once
// An album card of the category results (its musicId is the album's id); the album tile shows it.
#include "foundation/ModelMapping.h"

#include <QJsonValue>
#include <QString>
#include <memory>

class TQMusicDetailModel;
using TQMusicDetailModelPtr = std::shared_ptr<TQMusicDetailModel>;

class TQMusicDetailModel
{
public:
    qint64 musicId = 0;
    QString name;
    QString smallIcon;
    QString aritst; // the service's spelling; read before artist
    QString artist;
    bool isHiRes = false;
    bool isHot = false;
    bool isPlus = false;

    static const ModelMapping::FieldTable<TQMusicDetailModel> &fieldTable();
    static TQMusicDetailModelPtr musicDetailModelWithDict(const QJsonObject &dict);
    // One card per object of the array, in order; none for anything else.
    static QList<TQMusicDetailModelPtr> musicDatailModelsWithDict(const QJsonValue &array);
};
