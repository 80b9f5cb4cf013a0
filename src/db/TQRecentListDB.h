#pragma once
// The recently played tracks (table RecentList), newest first.
#include "db/TQDatabase.h"
#include "models/TQLocalMusicModel.h"

#include <QByteArray>
#include <QList>
#include <QString>

class TQRecentListDB
{
public:
    // Adds the track, or, when it is already there, only moves its time stamp to now.
    static bool SaveRecentPlayName(const QString &title, const QString &artist, qint64 musicId, const QString &url,
                                   const QString &icon, const QByteArray &image, qint64 albumId, qint64 indexId = 0);
    static QList<TQLocalMusicModelPtr> GetAllRecentPlayLists();
    static bool DeleteAllRecentPlayLists();

    static bool isExistsDB(TQDatabase &db, qint64 musicId, const QString &localUrl);
    static bool isExistsDB(TQDatabase &db, qint64 musicId);
    static bool isExistsDB(TQDatabase &db, const QString &localUrl);
};
