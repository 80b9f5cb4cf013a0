// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// Song-list names kept locally (table SongMenuDB).
#include "db/TQDatabase.h"
#include "models/TQSongMenuModel.h"

#include <QList>

class TQSongMenuDB
{
public:
    // Renames the row with the record's songMenuId, or adds a new row when there is none.
    static bool SaveSongMenuModel(const TQSongMenuModelPtr &model);
    static QList<TQSongMenuModelPtr> GetAllSongMenus();

    static bool isExistsDB(TQDatabase &db, qint64 id, bool *ok = nullptr);
};
