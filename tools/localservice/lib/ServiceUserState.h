#pragma once
// What the endpoints change, per user (keyed by "coraWaveId"; "" is the anonymous caller):
// favourites, own song lists, coupons, messages, membership; plus who is online on which device.
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class ServiceCatalogue;

struct OwnPlaylist
{
    qint64 playlistId = 0;
    QString name;
    QList<qint64> musicIds;
};

struct ServiceUser
{
    QList<qint64> followedAlbums; // newest first
    QList<qint64> followedMusic;
    QList<qint64> followedMusiclists;
    QList<OwnPlaylist> playlists;
    QJsonArray discountCoupons;
    QJsonArray experienceCoupons;
    QSet<qint64> deletedMessages;
    QJsonObject membership; // empty: no membership
};

class ServiceUserState
{
public:
    // The user's record, created (with the catalogue's default membership and coupons) on first use.
    ServiceUser &user(const QString &coraWaveId, const ServiceCatalogue &catalogue);
    bool hasUser(const QString &coraWaveId) const { return m_users.contains(coraWaveId); }
    void reset();

    qint64 nextPlaylistId() { return m_nextPlaylistId++; }

    // How own song-list ids go on the wire: decimal text (and numbers accepted back), JSON
    // numbers only, or text that is no number at all ("pl-<n>").
    enum class PlaylistIdForm { DecimalText, Number, PrefixedText };
    void setPlaylistIdForm(PlaylistIdForm form) { m_playlistIdForm = form; }
    QJsonValue playlistIdValue(qint64 id) const;
    // The id a request names (0: a new list); empty when it is not in the form replies use.
    std::optional<qint64> playlistIdOf(const QJsonValue &v) const;

    // Devices count as online for this long after their last request.
    static constexpr int OnlineSeconds = 30 * 60;
    void markOnline(const QString &coraWaveId, const QString &imei);
    int onlineDevices(const QString &coraWaveId) const;
    void clearDevices() { m_devices.clear(); }

    QJsonArray &albumComments(qint64 albumId, const ServiceCatalogue &catalogue);

private:
    QHash<QString, ServiceUser> m_users;
    QHash<QString, QHash<QString, QDateTime>> m_devices;
    QHash<qint64, QJsonArray> m_albumComments;
    qint64 m_nextPlaylistId = 7000000001LL;
    PlaylistIdForm m_playlistIdForm = PlaylistIdForm::DecimalText;
};

// Moves id to the front of list when follow is true, removes it otherwise.
void setFollowed(QList<qint64> &list, qint64 id, bool follow);
