#pragma once
// A service song list's detail as the play-all of a song-list tile reads it ("content"."ret"),
// with its tracks and their qualities. Plain records, filled by the dictionary-to-object converter.
#include "foundation/ModelMapping.h"

#include <QList>
#include <QString>
#include <memory>

class TQMusicListDetailRateListModal
{
public:
    bool permission = false;
    QString bitrate;
    QString type;
    qint64 idNum = 0; // JSON "id"

    static const ModelMapping::FieldTable<TQMusicListDetailRateListModal> &fieldTable();
};

class TQMusicListDetailMusicListModal
{
public:
    bool isPlus = false;
    bool isHiRes = false;
    QString artist;
    QString albumName;
    qint64 albumId = 0;
    qint64 musicId = 0;
    QString name;
    QString promotion;
    QList<std::shared_ptr<TQMusicListDetailRateListModal>> ratelist;

    static const ModelMapping::FieldTable<TQMusicListDetailMusicListModal> &fieldTable();
};

class TQMusicListDetailModal;
using TQMusicListDetailModalPtr = std::shared_ptr<TQMusicListDetailModal>;

class TQMusicListDetailModal
{
public:
    QList<std::shared_ptr<TQMusicListDetailMusicListModal>> musicList;
    qint64 musiclistId = 0;
    QString title;
    bool isFollowed = false;
    QString desc; // JSON "description"
    QString icon;
    bool hasComment = false;

    static const ModelMapping::FieldTable<TQMusicListDetailModal> &fieldTable();
};
