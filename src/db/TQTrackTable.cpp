#include "db/TQTrackTable.h"

#include "db/TQDBHelper.h"

#include <QDateTime>
#include <QDebug>
#include <QStringList>

TQTrackTable::Identity TQTrackTable::identityOf(const TQLocalMusicModel &model)
{
    return Identity{model.musicId, model.indexId, model.url};
}

TQLocalMusicModelPtr TQTrackTable::readRow(const TQResultSet &rows, Columns columns, TQBlobPool *pool)
{
    using M = TQLocalMusicModel;
    struct TextField
    {
        Column column;
        QString name;
        QString M::*field;
        bool repeats;   // the same text stands on many rows (an album's, a folder's)
    };
    struct IdField
    {
        Column column;
        QString name;
        qint64 M::*field;
    };
    static const TextField texts[] = {
        {Url, QStringLiteral("url"), &M::url, false},
        {Artist, QStringLiteral("artist"), &M::artist, true},
        {Album, QStringLiteral("album"), &M::album, true},
        {Title, QStringLiteral("title"), &M::title, false},
        {ParentUrl, QStringLiteral("parentUrl"), &M::parentUrl, true},
        {Initials, QStringLiteral("initials"), &M::initials, true},
        {Bitrate, QStringLiteral("bitrate"), &M::bitrate, true},
        {Samplerate, QStringLiteral("samplerate"), &M::samplerate, true},
        {Track, QStringLiteral("track"), &M::track, true},
        {Icon, QStringLiteral("icon"), &M::icon, true},
    };
    static const IdField ids[] = {
        {MusicId, QStringLiteral("musicId"), &M::musicId},
        {IndexId, QStringLiteral("indexId"), &M::indexId},
        {AlbumId, QStringLiteral("albumId"), &M::albumId},
    };
    auto m = std::make_shared<M>();
    for (const TextField &f : texts)
        if (columns.testFlag(f.column))
            (*m).*f.field = rows.stringForColumn(f.name, f.repeats ? pool : nullptr);
    for (const IdField &f : ids)
        if (columns.testFlag(f.column))
            (*m).*f.field = rows.longLongIntForColumn(f.name);
    if (columns.testFlag(Image))
        m->image = rows.dataForColumn(QStringLiteral("image"), pool);
    return m;
}

QList<TQLocalMusicModelPtr> TQTrackTable::readAll(const QString &sql, const QVariantList &arguments, Columns columns)
{
    TQBlobPool covers;
    return TQDBHelper::shared()->queue()->queryRows(
        sql, arguments, [&](const TQResultSet &rows) { return readRow(rows, columns, &covers); });
}

bool TQTrackTable::save(TQDatabase &db, const QString &table, const Identity &identity, const QString &now,
                        const Values &values)
{
    if (identity.isEmpty()) {
        qWarning().noquote() << "db: a track without music id, index id or url is not stored in" << table;
        return false;
    }
    bool ok = true;
    const Match match = find(db, table, identity, &ok);
    if (!ok)
        return false;
    if (match != Match::None)
        return touch(db, table, match, identity, now);
    return insert(db, table, identity, now, values);
}

bool TQTrackTable::insert(TQDatabase &db, const QString &table, const Identity &identity, const QString &now,
                          const Values &values)
{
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

bool TQTrackTable::touch(TQDatabase &db, const QString &table, Match match, const Identity &identity,
                         const QString &now)
{
    switch (match) {
    case Match::MusicId:
        return db.executeUpdate(QStringLiteral("update %1 set time=? where musicId = ?").arg(table),
                                {now, identity.musicId});
    case Match::IndexId:
        return db.executeUpdate(QStringLiteral("update %1 set time=? where indexId = ?").arg(table),
                                {now, identity.indexId});
    case Match::Url:
        return db.executeUpdate(QStringLiteral("update %1 set time=? where url = ?").arg(table), {now, identity.url});
    case Match::None:
        break;
    }
    return false;
}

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
    return QString::asprintf("%0.f", double(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
}

QVariant TQTrackTable::idValue(qint64 id)
{
    return id == 0 ? QVariant() : QVariant(id);
}
