#pragma once
// A catalogue track's details with the qualities it can be played in.
#include "foundation/ModelMapping.h"
#include "models/TQStreaminglistCaModel.h"
#include "models/TQStreamingplayModelsModel.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <memory>

class TQStreamingMusicModel;
using TQStreamingMusicModelPtr = std::shared_ptr<TQStreamingMusicModel>;

class TQStreamingMusicModel
{
public:
    QString albumName;
    QString artist;
    qint64 albumId = 0;
    QString musicName;
    QString icon;
    qint64 releaseTime = 0; // JSON "ReleaseTime"
    QString composer;
    QString player;
    QString singer;
    QString conductor;
    QVariantList format;
    QString bitrate;
    QString des; // JSON "description"
    QList<std::shared_ptr<TQStreaminglistCaModel>> listCa;
    qint64 hasComment = 0;
    double duration = 0.0; // seconds
    QVariantList listRate;
    QVariantList listFormat;
    QList<std::shared_ptr<TQStreamingplayModelsModel>> playModels; // in the service's order
    bool isHiRes = false;
    bool isFollow = false;

    static const ModelMapping::FieldTable<TQStreamingMusicModel> &fieldTable();


    // The quality to play: the first entry that can be streamed, is permitted and is selected;
    // null when there is none. Used for the current track and for the prefetched next one alike.
    TQStreamingplayModelsModelPtr playableQuality() const;
    static TQStreamingplayModelsModelPtr playableQuality(const QList<TQStreamingplayModelsModelPtr> &playModels);
    // Every streamable entry, in order (what the quality popover lists).
    QList<TQStreamingplayModelsModelPtr> streamingQualities() const;
};
