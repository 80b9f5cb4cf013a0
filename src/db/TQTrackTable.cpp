/*
 * Maps tracks between TQLocalMusicModel records and rows of whichever table the caller names.
 * Writing starts in save, which looks for a stored row through find and then either moves that
 * row's time stamp with touch or adds a row with insert. Reading goes through readAll, which turns
 * each row into a record with readRow, or hands back an equal record from an earlier read. The two
 * tables textFields and idFields drive both the reading and the comparing, so the two stay in
 * step. Table and column names are pasted into the SQL because SQLite cannot bind identifiers; the
 * values themselves are bound.
 */
#include "db/TQTrackTable.h"

#include "db/DbLog.h"
#include "db/TQDBHelper.h"
#include "db/TQDBSchema.h"

#include <QDateTime>
#include <QDebug>
#include <QStringList>

TQTrackTable::Identity TQTrackTable::identityOf(const TQLocalMusicModel &model)
{
    return Identity{model.musicId, model.indexId, model.url};
}

namespace {

// Ties one text column to the flag that requests it and the record field it fills. readRow and
// rowEqualsRecord both loop over these entries, so a text column added here is read and compared
// alike.
struct TrackTextField
{
    TQTrackTable::Column column;
    QString name;
    QString TQLocalMusicModel::*field;
    bool repeats; // the same text stands on many rows (an album's, a folder's)
};

struct TrackIdField
{
    TQTrackTable::Column column;
    QString name;
    qint64 TQLocalMusicModel::*field;
};

// Built on the first call and kept from then on. The return type is a reference to the whole
// array, so range-for knows its length, and the 10 must change together with the entries.
const TrackTextField (&textFields())[10]
{
    static const TrackTextField texts[] = {
        {TQTrackTable::Url, QStringLiteral("url"), &TQLocalMusicModel::url, false},
        {TQTrackTable::Artist, QStringLiteral("artist"), &TQLocalMusicModel::artist, true},
        {TQTrackTable::Album, QStringLiteral("album"), &TQLocalMusicModel::album, true},
        {TQTrackTable::Title, QStringLiteral("title"), &TQLocalMusicModel::title, false},
        {TQTrackTable::ParentUrl, QStringLiteral("parentUrl"), &TQLocalMusicModel::parentUrl, true},
        {TQTrackTable::Initials, QStringLiteral("initials"), &TQLocalMusicModel::initials, true},
        {TQTrackTable::Bitrate, QStringLiteral("bitrate"), &TQLocalMusicModel::bitrate, true},
        {TQTrackTable::Samplerate, QStringLiteral("samplerate"), &TQLocalMusicModel::samplerate, true},
        {TQTrackTable::Track, QStringLiteral("track"), &TQLocalMusicModel::track, true},
        {TQTrackTable::Icon, QStringLiteral("icon"), &TQLocalMusicModel::icon, true},
    };
    return texts;
}

// The id counterpart of textFields. The image column is in neither table, so readRow and
// rowEqualsRecord each handle it by themselves.
const TrackIdField (&idFields())[3]
{
    static const TrackIdField ids[] = {
        {TQTrackTable::MusicId, QStringLiteral("musicId"), &TQLocalMusicModel::musicId},
        {TQTrackTable::IndexId, QStringLiteral("indexId"), &TQLocalMusicModel::indexId},
        {TQTrackTable::AlbumId, QStringLiteral("albumId"), &TQLocalMusicModel::albumId},
    };
    return ids;
}

// True when reading the row would give a record equal to `m` in every field: the columns read
// equal, every other field as a new record has it. Covers are never compared (no reuse).
bool rowEqualsRecord(const TQResultSet &rows, TQTrackTable::Columns columns, const TQLocalMusicModel &m)
{
    // readRow never sets bFreeTrial and fills image only when that column is asked for, so a
    // record holding either is not what this read would give.
    if (columns.testFlag(TQTrackTable::Image) || !m.image.isNull() || m.bFreeTrial)
        return false;
    for (const TrackTextField &f : textFields()) {
        const QString &value = m.*f.field;
        // A column that was not read must be null in the record, not just empty, because a freshly
        // made record has a null string there.
        if (columns.testFlag(f.column) ? !rows.columnEquals(f.name, value) : !value.isNull())
            return false;
    }
    // An id column that was not read counts as 0, so a record that carries an albumId is not
    // reused for a read without that column.
    for (const TrackIdField &f : idFields())
        if (m.*f.field != (columns.testFlag(f.column) ? rows.longLongIntForColumn(f.name) : 0))
            return false;
    return true;
}

// The records of an earlier read, found again by url: in the same order as the rows come,
// but for rows gone or updated since.
class EarlierRecords
{
public:
    explicit EarlierRecords(const QList<TQLocalMusicModelPtr> &records) : m_records(records) {}

    // Tries the record after the last hit first and turns to the url index only when that one does
    // not fit. With records A, B, C, D and rows A, C, D, A fits at 0, C misses B and is found at 2
    // through the index, and D fits directly at 3. The result is only a candidate: its other
    // fields may be out of date.
    TQLocalMusicModelPtr find(const TQResultSet &rows)
    {
        if (m_records.isEmpty())
            return nullptr;
        qsizetype at = -1;
        if (m_next < m_records.size() && m_records.at(m_next)
            && rows.columnEquals(QStringLiteral("url"), m_records.at(m_next)->url)) {
            at = m_next;
        } else {
            // The index is built at the first miss, so a read whose rows all come in the earlier
            // order never pays for it. If a url occurs twice, the later position wins.
            if (!m_indexed) {
                m_indexed = true;
                for (qsizetype i = 0; i < m_records.size(); ++i)
                    if (m_records.at(i))
                        m_byUrl.insert(m_records.at(i)->url, i);
            }
            at = m_byUrl.value(rows.stringForColumn(QStringLiteral("url")), -1);
        }
        // A row with no earlier record leaves m_next alone, so the row after it can still match in
        // sequence.
        if (at < 0)
            return nullptr;
        m_next = at + 1;
        return m_records.at(at);
    }

private:
    // Held by reference: the list must outlive this object and stay unchanged, since m_next and
    // m_byUrl are positions in it.
    const QList<TQLocalMusicModelPtr> &m_records;
    qsizetype m_next = 0;
    bool m_indexed = false;
    QHash<QString, qsizetype> m_byUrl;
};

} // namespace

// Fields whose column was not asked for keep the value a new record has; rowEqualsRecord relies on
// this.
TQLocalMusicModelPtr TQTrackTable::readRow(const TQResultSet &rows, Columns columns, TQBlobPool *pool)
{
    auto m = std::make_shared<TQLocalMusicModel>();
    for (const TrackTextField &f : textFields())
        if (columns.testFlag(f.column))
            (*m).*f.field = rows.stringForColumn(f.name, f.repeats ? pool : nullptr);
    for (const TrackIdField &f : idFields())
        if (columns.testFlag(f.column))
            (*m).*f.field = rows.longLongIntForColumn(f.name);
    if (columns.testFlag(Image))
        m->image = rows.dataForColumn(QStringLiteral("image"), pool);
    return m;
}

QList<TQLocalMusicModelPtr> TQTrackTable::readAll(const QString &sql, const QVariantList &arguments, Columns columns,
                                                  const QList<TQLocalMusicModelPtr> &earlier,
                                                  TQDatabaseQueue::ReadOutcome *outcome)
{
    // One pool serves the whole read, for repeated texts as well as for covers.
    TQBlobPool covers;
    EarlierRecords before(earlier);
    // Reuse needs the url column, since EarlierRecords finds its records by it, and is pointless
    // with covers, which rowEqualsRecord always turns down.
    const bool reuse = !earlier.isEmpty() && columns.testFlag(Url) && !columns.testFlag(Image);
    return TQDBHelper::shared()->queue()->queryRows(
        sql, arguments,
        [&](const TQResultSet &rows) {
            // The url only proposes a record. If the title of that row has changed since, the
            // comparison fails and the row is read into a new record, leaving the old one
            // untouched for whoever still holds it.
            if (reuse)
                if (TQLocalMusicModelPtr same = before.find(rows); same && rowEqualsRecord(rows, columns, *same))
                    return same;
            return readRow(rows, columns, &covers);
        },
        outcome);
}

bool TQTrackTable::save(TQDatabase &db, const QString &table, const Identity &identity, const QString &now,
                        const Values &values, Touch how)
{
    if (identity.isEmpty()) {
        qCWarning(cwDb).noquote() << "db: a track without music id, index id or url is not stored in" << table;
        return false;
    }
    bool ok = true;
    const Match match = find(db, table, identity, &ok);
    // A failed lookup does not mean the track is missing; going on to insert here could store it
    // twice.
    if (!ok)
        return false;
    // For a track already stored, `values` is not used: the row keeps its old texts and only its
    // time moves.
    if (match != Match::None)
        return touch(db, table, match, identity, now, how);
    return insert(db, table, identity, now, values);
}

bool TQTrackTable::insert(TQDatabase &db, const QString &table, const Identity &identity, const QString &now,
                          const Values &values)
{
    // Names and arguments grow in step, because the nth question mark takes the nth argument. A
    // streamed track with one extra value gives musicId, indexId, that column and time, hence
    // "?,?,?,?".
    QStringList names;
    QVariantList arguments;
    if (identity.isStreamed()) {
        names << QStringLiteral("musicId") << QStringLiteral("indexId");
        arguments << idValue(identity.musicId) << idValue(identity.indexId);
    } else {
        names << QStringLiteral("url");
        arguments << identity.url;
    }
    for (const auto &[name, value] : values) {
        names << name;
        arguments << value;
    }
    names << QStringLiteral("time");
    arguments << now;
    const QString marks = QStringList(QList<QString>(names.size(), QStringLiteral("?"))).join(QLatin1Char(','));
    return db.executeUpdate(
        QStringLiteral("insert into %1 (%2) values(%3)").arg(table, names.join(QLatin1Char(',')), marks), arguments);
}

bool TQTrackTable::existsByMusicId(TQDatabase &db, const QString &table, qint64 musicId)
{
    if (musicId == 0)
        return false;
    return TQDBHelper::isExistDB(db, QStringLiteral("select * from %1 where musicId=?;").arg(table), {musicId});
}

bool TQTrackTable::existsByIndexId(TQDatabase &db, const QString &table, qint64 indexId)
{
    if (indexId == 0)
        return false;
    return TQDBHelper::isExistDB(db, QStringLiteral("select * from %1 where indexId=?;").arg(table), {indexId});
}

bool TQTrackTable::existsByUrl(TQDatabase &db, const QString &table, const QString &url)
{
    // An empty url names no file: two tracks without one are not the same track.
    if (url.isEmpty())
        return false;
    return TQDBHelper::isExistDB(db, QStringLiteral("select * from %1 where url=?;").arg(table), {url});
}

// Tries the usable keys from strongest to weakest and stops at the first with a row. A track with
// musicId 0, indexId 9 and an empty url costs one query, on indexId. A streamed track that also
// has a url can still be matched by it when neither id is found.
TQTrackTable::Match TQTrackTable::find(TQDatabase &db, const QString &table, const Identity &identity, bool *ok)
{
    *ok = true;
    struct Probe
    {
        Match match;
        const char *column;
        QVariant value;
        bool usable;
    };
    const Probe probes[] = {
        {Match::MusicId, "musicId", identity.musicId, identity.musicId != 0},
        {Match::IndexId, "indexId", identity.indexId, identity.indexId != 0},
        {Match::Url, "url", identity.url, !identity.url.isEmpty()},
    };
    for (const Probe &p : probes) {
        if (!p.usable)
            continue;
        // Tells a lookup that failed from one that ran and found no row; both return false.
        bool ran = true;
        const bool found = TQDBHelper::isExistDB(
            db, QStringLiteral("select * from %1 where %2=?;").arg(table, QLatin1String(p.column)), {p.value}, &ran);
        if (!ran) {
            *ok = false;
            return Match::None;
        }
        if (found)
            return p.match;
    }
    return Match::None;
}

// `match` must come from find for the same identity, as it picks which key selects the rows to
// change.
bool TQTrackTable::touch(TQDatabase &db, const QString &table, Match match, const Identity &identity,
                         const QString &now, Touch how)
{
    QString column;
    QVariant value;
    switch (match) {
    case Match::MusicId:
        column = QStringLiteral("musicId");
        value = identity.musicId;
        break;
    case Match::IndexId:
        column = QStringLiteral("indexId");
        value = identity.indexId;
        break;
    case Match::Url:
        column = QStringLiteral("url");
        value = identity.url;
        break;
    case Match::None:
        return false;
    }
    if (how == Touch::InPlace)
        return db.executeUpdate(QStringLiteral("update %1 set time=? where %2 = ?").arg(table, column), {now, value});
    // A copy of the newest of its rows with the new time stamp, then the old rows go.
    QStringList columns = TQDBSchema::columnNames(table);
    // Without the id in the column list, the copied row is given a new one.
    columns.removeOne(QStringLiteral("id"));
    QStringList picked = columns;
    // The time column is swapped for a placeholder at its own position, so both column lists stay
    // aligned. It stands before the where clause in the statement, which is why `now` is bound
    // before `value`.
    picked.replace(picked.indexOf(QStringLiteral("time")), QStringLiteral("?"));
    // The copy has to come first, since it reads the rows that the delete removes, and the delete
    // runs only if the copy succeeded. With ids 3 and 7 stored, row 7 is copied to a new id, say
    // 8, and then 3 and 7 go. No other insert may run on this connection in between, or
    // last_insert_rowid() would name another row.
    return db.executeUpdate(QStringLiteral(
                                "insert into %1 (%2) select %3 from %1 where %4 = ? order by id desc limit 1")
                                .arg(table, columns.join(QLatin1Char(',')), picked.join(QLatin1Char(',')), column),
                            {now, value})
           && db.executeUpdate(
               QStringLiteral("delete from %1 where %2 = ? and id <> last_insert_rowid()").arg(table, column), {value});
}

// Uses only the strongest key the identity has: with a music id set, neither the index id nor the
// url is tried.
bool TQTrackTable::remove(TQDatabase &db, const QString &table, const Identity &identity)
{
    if (identity.musicId != 0)
        return db.executeUpdate(QStringLiteral("delete from %1 where musicId = ?").arg(table), {identity.musicId});
    if (identity.indexId != 0)
        return db.executeUpdate(QStringLiteral("delete from %1 where indexId = ?").arg(table), {identity.indexId});
    if (!identity.url.isEmpty())
        return db.executeUpdate(QStringLiteral("delete from %1 where url = ?").arg(table), {identity.url});
    return false;
}

QString TQTrackTable::currentTime()
{
    // The format rounds to the nearest second rather than cutting off: 1600 ms gives "2".
    return QString::asprintf("%0.f", double(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
}

QVariant TQTrackTable::idValue(qint64 id)
{
    return id == 0 ? QVariant() : QVariant(id);
}
