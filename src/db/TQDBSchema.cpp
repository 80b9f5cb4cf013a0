/*
 * Holds the table layout as static data and derives the SQL text and the name checks from it. The
 * lookups walk tables(); the statement builders take one entry and splice its names in unquoted,
 * so names and types must be plain SQL words. The database helper runs the create statement, then
 * the index statements, then adds whichever added columns an existing file lacks.
 */
#include "db/TQDBSchema.h"

const QString TQDBSchema::kSongMenuDB = QStringLiteral("SongMenuDB");
const QString TQDBSchema::kLocalHiresDB = QStringLiteral("LocalHiresDB");
const QString TQDBSchema::kPlayListDB = QStringLiteral("PlayListDB");
const QString TQDBSchema::kSearchHistoryDB = QStringLiteral("SearchHistoryDB");
const QString TQDBSchema::kRecentList = QStringLiteral("RecentList");

const QList<TQDBTable> &TQDBSchema::tables()
{
    // The play queue and the recently played list hold the same track columns.
    static const QList<TQDBColumn> trackColumns = {{"musicId", "integer"}, {"title", "text"}, {"artist", "text"},
                                                   {"url", "text"},        {"time", "text"},  {"icon", "text"},
                                                   {"image", "blob"}};
    // indexId: a streamed track may be known only by the index id of its play file.
    static const QList<TQDBColumn> trackAddedColumns = {{"indexId", "integer"}};
    // Built on the first call from the name constants above, so a static initialiser in another
    // source file must not call this: the constants may not be set yet.
    static const QList<TQDBTable> all = {
        {kSongMenuDB, {{"name", "text"}}, {}, {}},
        {kLocalHiresDB,
         {{"url", "text"},
          {"artist", "text"},
          {"album", "text"},
          {"title", "text"},
          {"image", "blob"},
          {"parentUrl", "text"},
          {"initials", "text"},
          {"bitrate", "text"},
          {"samplerate", "text"},
          {"track", "text"}},
         {},
         {"url"}},
        {kPlayListDB, trackColumns, trackAddedColumns, {}},
        {kSearchHistoryDB, {{"history", "text"}}, {}, {}},
        {kRecentList, trackColumns + QList<TQDBColumn>{{"albumId", "integer"}}, trackAddedColumns, {}},
    };
    return all;
}

bool TQDBSchema::isTableName(const QString &name)
{
    // Case counts here, though not in SQLite itself: "playlistdb" is refused.
    for (const TQDBTable &t : tables())
        if (t.name == name)
            return true;
    return false;
}

QStringList TQDBSchema::columnNames(const QString &table)
{
    for (const TQDBTable &t : tables()) {
        if (t.name != table)
            continue;
        // The order createStatement writes; "alter table add column" also appends at the end.
        QStringList names{QStringLiteral("id")};
        for (const TQDBColumn &c : t.columns)
            names << c.name;
        for (const TQDBColumn &c : t.addedColumns)
            names << c.name;
        return names;
    }
    return {};
}

bool TQDBSchema::isColumnName(const QString &table, const QString &column)
{
    return columnNames(table).contains(column);
}

QString TQDBSchema::createStatement(const TQDBTable &table)
{
    QStringList parts{QStringLiteral("id integer primary key AUTOINCREMENT")};
    for (const TQDBColumn &c : table.columns)
        parts << c.name + QLatin1Char(' ') + c.type;
    // A new table gets these at once, so the check for missing columns finds nothing to add.
    for (const TQDBColumn &c : table.addedColumns)
        parts << c.name + QLatin1Char(' ') + c.type;
    return QStringLiteral("create table if not exists %1 (%2);").arg(table.name, parts.join(QStringLiteral(", ")));
}

QString TQDBSchema::createIndexStatement(const TQDBTable &table, const QString &column)
{
    // LocalHiresDB with url gives "create index if not exists LocalHiresDB_url on LocalHiresDB
    // (url);".
    return QStringLiteral("create index if not exists %1_%2 on %1 (%2);").arg(table.name, column);
}
