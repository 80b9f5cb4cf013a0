#pragma once
// The local service's catalogue: every *.json file of the fixtures folder merged into one object,
// with indexes over albums, tracks, qualities and song lists. Later fixture files add top-level keys;
// files under replies/ answer an endpoint of the same path with a fixed "content".
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>

class ServiceCatalogue
{
public:
    struct Track
    {
        QJsonObject track; // the disc entry as the fixture holds it
        QJsonObject album; // its album
        bool valid = false;
    };
    struct Quality
    {
        QJsonObject quality; // one entry of the track's "playModels"
        Track track;
        bool valid = false;
    };

    bool load(const QString &fixturesDir, QString *error = nullptr);
    // Image links in the fixtures start with "{img}": the port is known only once the service
    // listens, so they are completed with `imageBase` (its own "img/" route) after that.
    void resolveImageLinks(const QString &imageBase);
    QString fixturesDir() const { return m_dir; }

    QJsonValue value(const QString &key) const { return m_data.value(key); }
    QJsonArray array(const QString &key) const { return m_data.value(key).toArray(); }
    QJsonObject object(const QString &key) const { return m_data.value(key).toObject(); }

    QJsonArray albums() const { return array(QStringLiteral("albums")); }
    QJsonObject album(qint64 albumId) const;
    Track track(qint64 musicId) const;
    Quality quality(qint64 indexId) const;
    QList<qint64> allMusicIds() const { return m_trackOrder; }
    QJsonArray songlists() const { return array(QStringLiteral("songlists")); }
    QJsonObject songlist(qint64 musiclistId) const;

    // More albums after the fixtures' own (tests that need a catalogue larger than the fixtures).
    void addAlbums(const QJsonArray &more);
    // More album categories after the fixtures' own.
    void addAlbumCategories(const QJsonArray &more);
    // Replaces a top-level key (song lists, artists, charts, messages...), indexes made again.
    void setValue(const QString &key, const QJsonValue &value);

    // Content of replies/<endpoint>.json, when such a file exists.
    std::optional<QJsonValue> fixedReply(const QString &endpoint) const;

private:
    void index();

    QString m_dir;
    QJsonObject m_data;
    QHash<qint64, int> m_albumIndex;
    QHash<qint64, QPair<int, QJsonObject>> m_tracks;       // musicId -> (album index, track)
    QHash<qint64, QPair<qint64, QJsonObject>> m_qualities; // indexId -> (musicId, quality)
    QList<qint64> m_trackOrder;
    QHash<qint64, int> m_songlistIndex;
};

// Ids arrive as JSON numbers or as decimal texts; both are read as 64-bit integers.
qint64 serviceId(const QJsonValue &v, qint64 fallback = 0);
