#pragma once
// The stored play queue (table PlayListDB). Entries come back in queue order.
#include "db/TQDatabase.h"
#include "db/TQTrackTable.h"
#include "models/TQLocalMusicModel.h"

#include <QList>
#include <QString>

#include <functional>

class TQPlayListDB
{
public:
    // Appends the track, or, when it is already stored, only moves its time stamp (its place in
    // the queue stays). A streamed track is stored by its music id and index id, a local file by
    // its url; a track with none of them is not stored.
    static bool SavePlayName(const QString &title, const QString &artist, qint64 musicId, const QString &url,
                             qint64 indexId = 0);
    // Moves the time stamp of the entry's row (found by music id, else index id, else url);
    // false when no row holds it. Never adds a row.
    static bool TouchPlayList(const TQLocalMusicModel &entry);
    // The stored queue in queue order. `outcome`, when given, tells how the read went.
    static QList<TQLocalMusicModelPtr> GetAllPlayLists(TQDatabaseQueue::ReadOutcome *outcome = nullptr);
    // The same on the database's thread, after what was handed over before it; `done` gets the
    // outcome and the entries on the main thread, unless `context` is gone by then.
    static void GetAllPlayListsLater(
        QObject *context, std::function<void(TQDatabaseQueue::ReadOutcome, const QList<TQLocalMusicModelPtr> &)> done);
    static bool DeleteAllPlayLists();
    // Deletes the rows with this music id (0 deletes nothing).
    static bool DeleteSinglePlayList(qint64 musicId);
    // Deletes the entry by what identifies it: music id, else index id, else url.
    static bool DeleteSinglePlayList(const TQLocalMusicModel &entry);
    // Replaces the whole stored queue with these entries, in this order, as one change: a crash
    // leaves either the old queue or the new one.
    static bool ReplaceAllPlayLists(const QList<TQLocalMusicModelPtr> &entries);
    // The same on the database's writer thread; the caller does not wait. The stored queue
    // reads back as the last one handed over (GetAllPlayLists waits for it).
    static void ReplaceAllPlayListsLater(const QList<TQLocalMusicModelPtr> &entries);
    // TouchPlayList on the writer thread, after the replacements handed over before it.
    static void TouchPlayListLater(const TQLocalMusicModel &entry);
    // SavePlayName on the writer thread, after the writes handed over before it.
    static void SavePlayNameLater(const QString &title, const QString &artist, qint64 musicId, const QString &url,
                                  qint64 indexId = 0);

    static bool isExistsDB(TQDatabase &db, qint64 musicId, const QString &localUrl);
    static bool isExistsDB(TQDatabase &db, qint64 musicId);
    static bool isExistsDB(TQDatabase &db, const QString &localUrl);

private:
    struct Row
    {
        QString title;
        QString artist;
        qint64 musicId = 0;
        qint64 indexId = 0;
        QString url;
    };
    static QList<Row> rowsOf(const QList<TQLocalMusicModelPtr> &entries);
    static bool replaceAll(TQDatabase &db, const QList<Row> &rows, const QString &now);
    static bool touch(TQDatabase &db, const TQTrackTable::Identity &identity, const QString &now);
    static bool save(TQDatabase &db, const QString &title, const QString &artist, qint64 musicId, const QString &url,
                     qint64 indexId, const QString &now);
};
