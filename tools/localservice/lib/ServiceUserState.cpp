#include "ServiceUserState.h"

#include "ServiceCatalogue.h"

void setFollowed(QList<qint64> &list, qint64 id, bool follow)
{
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
    return *m_users.insert(coraWaveId, u);
}

void ServiceUserState::reset()
{
    m_users.clear();
    m_devices.clear();
    m_albumComments.clear();
    m_nextPlaylistId = 7000000001LL;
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
                                      .value(QStringLiteral("album")).toObject()
                                      .value(QString::number(albumId)).toArray();
        it = m_albumComments.insert(albumId, seeded);
    }
    return *it;
}
