/*
 * Holds what requests change in memory: user records, device sightings and album comments, each
 * created on first access and kept until reset(). User records and comments start from catalogue
 * data and are handed out by reference, so handlers edit them in place. Playlist ids stay integers
 * inside and take their wire form in playlistIdValue(), with playlistIdOf() as the way back.
 */
#include "ServiceUserState.h"

#include "ServiceCatalogue.h"

void setFollowed(QList<qint64> &list, qint64 id, bool follow)
{
    // Removing first keeps the list free of duplicates: following 5 in [3, 5] gives [5, 3].
    list.removeAll(id);
    if (follow)
        list.prepend(id);
}

ServiceUser &ServiceUserState::user(const QString &coraWaveId, const ServiceCatalogue &catalogue)
{
    auto it = m_users.find(coraWaveId);
    if (it != m_users.end())
        return *it;
    ServiceUser u;
    if (!coraWaveId.isEmpty()) {
        u.membership = catalogue.object(QStringLiteral("membership"));
        u.discountCoupons = catalogue.array(QStringLiteral("discountCoupons"));
        u.experienceCoupons = catalogue.array(QStringLiteral("experienceCoupons"));
    }
    // The reference points into the hash, so it must not be held across a call that may insert
    // another user.
    return *m_users.insert(coraWaveId, u);
}

void ServiceUserState::reset()
{
    m_users.clear();
    m_devices.clear();
    m_albumComments.clear();
    m_nextPlaylistId = 7000000001LL;
    m_playlistIdForm = PlaylistIdForm::DecimalText;
}

QJsonValue ServiceUserState::playlistIdValue(qint64 id) const
{
    switch (m_playlistIdForm) {
    case PlaylistIdForm::Number:
        return QJsonValue(id);
    case PlaylistIdForm::PrefixedText:
        return QStringLiteral("pl-%1").arg(id);
    case PlaylistIdForm::DecimalText:
        break;
    }
    return QString::number(id);
}

std::optional<qint64> ServiceUserState::playlistIdOf(const QJsonValue &v) const
{
    // The fallback -1 keeps a fraction such as 0.5 from passing as zero.
    const bool zero = (v.isDouble() && v.toInteger(-1) == 0) || v.toString() == QLatin1String("0");
    if (zero)
        return 0;
    switch (m_playlistIdForm) {
    case PlaylistIdForm::Number:
        if (v.isDouble() && v.toInteger(-1) > 0)
            return v.toInteger();
        return std::nullopt;
    case PlaylistIdForm::PrefixedText: {
        const QString t = v.toString();
        bool ok = false;
        // "pl-12" gives 12, while "pl-0", "pl-x" and plain "12" are refused.
        const qint64 id = t.startsWith(QLatin1String("pl-")) ? t.mid(3).toLongLong(&ok) : 0;
        if (ok && id > 0)
            return id;
        return std::nullopt;
    }
    case PlaylistIdForm::DecimalText:
        break;
    }
    const qint64 id = serviceId(v, -1);
    if (id < 0)
        return std::nullopt;
    return id;
}

void ServiceUserState::markOnline(const QString &coraWaveId, const QString &imei)
{
    if (coraWaveId.isEmpty() || imei.isEmpty())
        return;
    m_devices[coraWaveId].insert(imei, QDateTime::currentDateTimeUtc());
}

int ServiceUserState::onlineDevices(const QString &coraWaveId) const
{
    const auto it = m_devices.constFind(coraWaveId);
    if (it == m_devices.cend())
        return 0;
    // Older sightings stay stored and are merely not counted; one exactly at the cutoff still
    // counts.
    const QDateTime cutoff = QDateTime::currentDateTimeUtc().addSecs(-OnlineSeconds);
    int n = 0;
    for (const QDateTime &seen : *it)
        if (seen >= cutoff)
            ++n;
    return n;
}

QJsonArray &ServiceUserState::albumComments(qint64 albumId, const ServiceCatalogue &catalogue)
{
    auto it = m_albumComments.find(albumId);
    if (it == m_albumComments.end()) {
        const QJsonArray seeded = catalogue.object(QStringLiteral("comments"))
                                      .value(QStringLiteral("album"))
                                      .toObject()
                                      .value(QString::number(albumId))
                                      .toArray();
        it = m_albumComments.insert(albumId, seeded);
    }
    return *it;
}
