/*
 * Plain data for one artist hit, with fieldTable as the link between these members and the reply.
 */
#pragma once
// An artist search hit.
#include "foundation/ModelMapping.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <memory>

class TQArtistSModel;
using TQArtistSModelPtr = std::shared_ptr<TQArtistSModel>;

class TQArtistSModel
{
public:
    QString namelight;
    qint64 createTime = 0;
    bool deleted = false;
    QString iconUrl;
    qint64 indexId = 0;
    QString introduction;
    QString name;
    // The spelling with an underscore is the same as the reply key's in fieldTable.
    QString name_suggest;
    qint64 updateTime = 0;

    static const ModelMapping::FieldTable<TQArtistSModel> &fieldTable();
};
