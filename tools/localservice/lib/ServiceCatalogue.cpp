/*
 * Merges the fixture files into one JSON object and answers lookups by id from indexes built over
 * it. Albums and song lists are indexed by their position in the arrays, while tracks and
 * qualities are stored as copies. Changes to that data must therefore be followed by index(), as
 * the mutators here do. Fixed replies stand apart: they are read from disk on request and never
 * enter the merged data.
 */
#include "ServiceCatalogue.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace {
QJsonValue withImageBase(const QJsonValue &v, const QString &base)
{
    if (v.isString()) {
        QString s = v.toString();
        if (s.startsWith(QLatin1String("{img}")))
            s.replace(0, 5, base);
        return s;
    }
    if (v.isArray()) {
        QJsonArray out;
        for (const QJsonValue &e : v.toArray())
            out.append(withImageBase(e, base));
        return out;
    }
    if (v.isObject()) {
        QJsonObject out;
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            out.insert(it.key(), withImageBase(it.value(), base));
        return out;
    }
    return v;
}
} // namespace

// Lets ids compare equal whether JSON holds them as numbers or text: 42 and " 42 " both give 42.
// Text such as "4x", a fraction, null or a missing value gives the fallback.
qint64 serviceId(const QJsonValue &v, qint64 fallback)
{
    if (v.isDouble())
        return v.toInteger(fallback);
    if (v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        return ok ? n : fallback;
    }
    if (v.isBool())
        return v.toBool() ? 1 : 0;
    return fallback;
}

bool ServiceCatalogue::load(const QString &fixturesDir, QString *error)
{
    // Kept for fixedReply(), which looks under the same folder later.
    m_dir = fixturesDir;
    m_data = {};
    const QDir dir(fixturesDir);
    if (!dir.exists()) {
        if (error)
            *error = QStringLiteral("fixtures folder %1 does not exist").arg(fixturesDir);
        return false;
    }
    // Files are merged in name order, and a top-level key found again replaces the earlier value
    // whole. Subfolders are not searched, so the files under "replies" stay out of the merge.
    const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("cannot read %1").arg(f.fileName());
            return false;
        }
        QJsonParseError pe;
        const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &pe);
        if (!doc.isObject()) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(name, pe.errorString());
            return false;
        }
        const QJsonObject obj = doc.object();
        for (auto it = obj.begin(); it != obj.end(); ++it)
            m_data.insert(it.key(), it.value());
    }
    index();
    return true;
}

// Rewrites what is loaded at the time of the call; records added afterwards keep their "{img}"
// marks unless this is called again.
void ServiceCatalogue::resolveImageLinks(const QString &imageBase)
{
    m_data = withImageBase(m_data, imageBase).toObject();
    index(); // the indexes hold copies of the records
}

void ServiceCatalogue::index()
{
    // Everything is cleared first, so the rebuild can run any number of times without leaving
    // entries from older data.
    m_albumIndex.clear();
    m_tracks.clear();
    m_qualities.clear();
    m_trackOrder.clear();
    m_songlistIndex.clear();
    const QJsonArray all = albums();
    for (int i = 0; i < all.size(); ++i) {
        const QJsonObject album = all.at(i).toObject();
        m_albumIndex.insert(serviceId(album.value(QStringLiteral("albumId"))), i);
        for (const QJsonValue &cd : album.value(QStringLiteral("cdList")).toArray()) {
            for (const QJsonValue &t : cd.toObject().value(QStringLiteral("musiclist")).toArray()) {
                const QJsonObject track = t.toObject();
                const qint64 musicId = serviceId(track.value(QStringLiteral("musicId")));
                // Keeps the album's position beside the track, so track() can return both. If a
                // musicId occurs twice, the later track replaces the earlier one here, but the
                // order list below gets the id twice.
                m_tracks.insert(musicId, {i, track});
                m_trackOrder.append(musicId);
                for (const QJsonValue &q : track.value(QStringLiteral("playModels")).toArray())
                    m_qualities.insert(serviceId(q.toObject().value(QStringLiteral("indexId"))),
                                       {musicId, q.toObject()});
            }
        }
    }
    const QJsonArray lists = songlists();
    for (int i = 0; i < lists.size(); ++i)
        m_songlistIndex.insert(serviceId(lists.at(i).toObject().value(QStringLiteral("musiclistId"))), i);
}

void ServiceCatalogue::addAlbums(const QJsonArray &more)
{
    QJsonArray all = albums();
    for (const QJsonValue &a : more)
        all.append(a);
    m_data.insert(QStringLiteral("albums"), all);
    index();
}

void ServiceCatalogue::addAlbumCategories(const QJsonArray &more)
{
    QJsonArray all = array(QStringLiteral("albumCategories"));
    for (const QJsonValue &c : more)
        all.append(c);
    // No index covers categories, so none is rebuilt.
    m_data.insert(QStringLiteral("albumCategories"), all);
}

void ServiceCatalogue::setValue(const QString &key, const QJsonValue &value)
{
    m_data.insert(key, value);
    // Rebuilt whatever the key, since it may be one the indexes are made from.
    index();
}

QJsonObject ServiceCatalogue::album(qint64 albumId) const
{
    const auto it = m_albumIndex.constFind(albumId);
    return it == m_albumIndex.cend() ? QJsonObject{} : albums().at(*it).toObject();
}

// An unknown id gives a default Track; the last member is set to true just for one that was found.
ServiceCatalogue::Track ServiceCatalogue::track(qint64 musicId) const
{
    const auto it = m_tracks.constFind(musicId);
    if (it == m_tracks.cend())
        return {};
    return {it->second, albums().at(it->first).toObject(), true};
}

// Follows the chain upwards: quality 900 leads to musicId 12, and track(12) finds its record and
// the album at position 3.
ServiceCatalogue::Quality ServiceCatalogue::quality(qint64 indexId) const
{
    const auto it = m_qualities.constFind(indexId);
    if (it == m_qualities.cend())
        return {};
    return {it->second, track(it->first), true};
}

QJsonObject ServiceCatalogue::songlist(qint64 musiclistId) const
{
    const auto it = m_songlistIndex.constFind(musiclistId);
    return it == m_songlistIndex.cend() ? QJsonObject{} : songlists().at(*it).toObject();
}

// The endpoint is used as a relative path, so "a/b" reads "replies/a/b.json". It is read afresh on
// each call, so an edited file takes effect without a reload. A missing or unparsable file gives
// nullopt, which the caller can treat as no such reply.
std::optional<QJsonValue> ServiceCatalogue::fixedReply(const QString &endpoint) const
{
    // Rejecting ".." keeps the path from climbing out of the "replies" folder.
    if (endpoint.isEmpty() || endpoint.contains(QLatin1String("..")))
        return std::nullopt;
    QFile f(QDir(m_dir).filePath(QStringLiteral("replies/") + endpoint + QStringLiteral(".json")));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
    if (doc.isObject())
        return QJsonValue(doc.object());
    if (doc.isArray())
        return QJsonValue(doc.array());
    return std::nullopt;
}
