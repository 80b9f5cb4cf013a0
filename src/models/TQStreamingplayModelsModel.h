#pragma once
// One quality of a catalogue track (one playable file).
#include "foundation/ModelMapping.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <memory>

class TQStreamingplayModelsModel;
using TQStreamingplayModelsModelPtr = std::shared_ptr<TQStreamingplayModelsModel>;

class TQStreamingplayModelsModel
{
public:
    qint64 albumId = 0;
    QString bitrate;
    QString format;
    qint64 indexId = 0; // what the slice-index request takes
    qint64 musicId = 0;
    bool permission = false; // the membership may play it
    bool selected = false;   // proposed by the service
    QString type;            // "streaming" when it can be streamed

    static const ModelMapping::FieldTable<TQStreamingplayModelsModel> &fieldTable();


    bool isStreaming() const { return type == QLatin1String("streaming"); }
    // Streamable, permitted and selected: the quality a track is played in.
    bool isPlayable() const { return isStreaming() && permission && selected; }
};
