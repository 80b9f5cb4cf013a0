#pragma once
// What the play-queue and recently-played tables share: how a track is found again, deleted,
// and read back. A track's identity is its music id, else its index id, else its file url;
// a zero id or an empty url identifies nothing.
#include "db/TQDatabase.h"
#include "net/models/TQLocalMusicModel.h"

#include <QString>

class TQTrackTable
{
public:
    enum class Match { None, MusicId, IndexId, Url };

    struct Identity
    {
        qint64 musicId = 0;
        qint64 indexId = 0;
        QString url;
        bool isEmpty() const { return musicId == 0 && indexId == 0 && url.isEmpty(); }
        bool isStreamed() const { return musicId != 0 || indexId != 0; }
    };

    static Identity identityOf(const TQLocalMusicModel &model);

    // Which identity column holds a row of this track, MusicId first. `ok` is false when a
    // lookup could not run.
    static Match find(TQDatabase &db, const QString &table, const Identity &identity, bool *ok);
    static bool existsByMusicId(TQDatabase &db, const QString &table, qint64 musicId);
    static bool existsByIndexId(TQDatabase &db, const QString &table, qint64 indexId);
    static bool existsByUrl(TQDatabase &db, const QString &table, const QString &url);

    // Moves the found row's time stamp to now; nothing else changes.
    static bool touch(TQDatabase &db, const QString &table, Match match, const Identity &identity,
                      const QString &now);
    // Deletes the rows of this track. False when nothing identifies it or the statement failed.
    static bool remove(TQDatabase &db, const QString &table, const Identity &identity);

    // The seconds since 1970 as whole decimal text.
    static QString currentTime();

    // A zero id is stored as NULL, so no row ever matches an id of 0.
    static QVariant idValue(qint64 id);
};
