#pragma once
// What the play-queue and recently-played tables share: how a track is stored, found again,
// deleted, and read back (the local library reads its rows the same way). A track's identity is its music id, else its index id, else its file url;
// a zero id or an empty url identifies nothing.
#include "db/TQBlobPool.h"
#include "db/TQDatabase.h"
#include "db/TQDatabaseQueue.h"
#include "models/TQLocalMusicModel.h"

#include <QFlags>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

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

    // The columns a reader copies into a record, each into the field of the same name.
    enum Column : unsigned {
        Url = 1u << 0,
        Artist = 1u << 1,
        Album = 1u << 2,
        Title = 1u << 3,
        Image = 1u << 4,
        ParentUrl = 1u << 5,
        Initials = 1u << 6,
        Bitrate = 1u << 7,
        Samplerate = 1u << 8,
        Track = 1u << 9,
        MusicId = 1u << 10,
        IndexId = 1u << 11,
        Icon = 1u << 12,
        AlbumId = 1u << 13,
    };
    Q_DECLARE_FLAGS(Columns, Column)

    // With a pool, rows with the same image bytes share one copy of them, and so do rows with the
    // same text in a column whose texts repeat (all but the url and the title).
    static TQLocalMusicModelPtr readRow(const TQResultSet &rows, Columns columns, TQBlobPool *pool = nullptr);
    // Every row of the query on the shared database, as records; empty when it failed. A row
    // read into a record equal to one of `earlier` (an earlier read of the same rows, found by
    // url) gives that record itself: reading a large table again holds one copy of it, not two.
    // Rows read with their covers are always read afresh.
    // `outcome`, when given, tells how the read went.
    static QList<TQLocalMusicModelPtr> readAll(const QString &sql, const QVariantList &arguments, Columns columns,
                                               const QList<TQLocalMusicModelPtr> &earlier = {},
                                               TQDatabaseQueue::ReadOutcome *outcome = nullptr);

    // The values of a new row besides its identity and time stamp, by column.
    using Values = QList<std::pair<QString, QVariant>>;
    // How a stored row's time stamp moves. Time stamps are whole seconds, so rows of one second
    // are told apart by id: AsNewest writes the row again under a new id, so it leads them.
    enum class Touch { InPlace, AsNewest };
    // Adds the track, or, when a row of it is stored already, only moves that row's time stamp
    // to `now`. A streamed track's row holds its ids, a local file's its url. A track nothing
    // identifies is not stored (false, one log line).
    static bool save(TQDatabase &db, const QString &table, const Identity &identity, const QString &now,
                     const Values &values, Touch how = Touch::InPlace);
    // Adds a row of the track without looking for one first (the caller knows there is none).
    static bool insert(TQDatabase &db, const QString &table, const Identity &identity, const QString &now,
                       const Values &values);

    // Which identity column holds a row of this track, MusicId first. `ok` is false when a
    // lookup could not run.
    static Match find(TQDatabase &db, const QString &table, const Identity &identity, bool *ok);
    static bool existsByMusicId(TQDatabase &db, const QString &table, qint64 musicId);
    static bool existsByIndexId(TQDatabase &db, const QString &table, qint64 indexId);
    static bool existsByUrl(TQDatabase &db, const QString &table, const QString &url);

    // Moves the found row's time stamp to now; nothing else changes but, AsNewest, its id.
    static bool touch(TQDatabase &db, const QString &table, Match match, const Identity &identity, const QString &now,
                      Touch how = Touch::InPlace);
    // Deletes the rows of this track. False when nothing identifies it or the statement failed.
    static bool remove(TQDatabase &db, const QString &table, const Identity &identity);

    // The seconds since 1970 as whole decimal text.
    static QString currentTime();

    // A zero id is stored as NULL, so no row ever matches an id of 0.
    static QVariant idValue(qint64 id);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TQTrackTable::Columns)
