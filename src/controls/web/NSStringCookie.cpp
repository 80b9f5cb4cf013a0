#include "controls/web/NSStringCookie.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <QUrl>

namespace NSStringCookie {

QMap<QString, QString> cookieMap(const QString &text)
{
    QMap<QString, QString> map;
    const QStringList chunks = text.split(QLatin1Char(';'));
    for (const QString &chunk : chunks) {
        const qsizetype eq = chunk.indexOf(QLatin1Char('='));
        // Skip bare attributes ("Secure", "HttpOnly") and chunks with an empty key or value.
        if (eq <= 0 || eq == chunk.size() - 1)
            continue;
        const QString key = chunk.left(eq).trimmed();
        const QString value = chunk.mid(eq + 1).trimmed();
        map.insert(key, value);
    }
    return map;
}

QVariantMap cookieProperties(const QString &text)
{
    QVariantMap props;
    const QMap<QString, QString> map = cookieMap(text);
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const QString upper = it.key().toUpper();
        const QString &value = it.value();
        if (upper == QLatin1String("DOMAIN")) {
            QString domain = value;
            if (!domain.startsWith(QLatin1Char('.')) && !domain.startsWith(QLatin1String("www")))
                domain.prepend(QLatin1Char('.'));
            props.insert(YCookieProperty::Domain, domain);
        } else if (upper == QLatin1String("VERSION")) {
            props.insert(YCookieProperty::Version, value);
        } else if (upper == QLatin1String("MAX-AGE") || upper == QLatin1String("MAXAGE")) {
            props.insert(YCookieProperty::MaximumAge, value);
        } else if (upper == QLatin1String("PATH")) {
            props.insert(YCookieProperty::Path, value);
        } else if (upper == QLatin1String("ORIGINURL")) {
            props.insert(YCookieProperty::OriginURL, value);
        } else if (upper == QLatin1String("PORT")) {
            props.insert(YCookieProperty::Port, value);
        } else if (upper == QLatin1String("SECURE") || upper == QLatin1String("ISSECURE")) {
            props.insert(YCookieProperty::Secure, value);
        } else if (upper == QLatin1String("COMMENT")) {
            props.insert(YCookieProperty::Comment, value);
        } else if (upper == QLatin1String("COMMENTURL")) {
            props.insert(YCookieProperty::CommentURL, value);
        } else if (upper == QLatin1String("EXPIRES")) {
            // "EEE, dd-MMM-yyyy HH:mm:ss zzz"; the zone name is read apart from the rest.
            QDateTime parsed;
            const qsizetype lastSpace = value.lastIndexOf(QLatin1Char(' '));
            if (lastSpace > 0) {
                const QString stamp = value.left(lastSpace);
                const QString zone = value.mid(lastSpace + 1);
                parsed = QLocale(QStringLiteral("en_US"))
                             .toDateTime(stamp, QStringLiteral("ddd, dd-MMM-yyyy HH:mm:ss"));
                if (parsed.isValid()) {
                    if (zone == QLatin1String("GMT") || zone == QLatin1String("UTC")) {
                        parsed.setTimeZone(QTimeZone::utc());
                    } else {
                        const QTimeZone tz(zone.toLatin1());
                        if (tz.isValid())
                            parsed.setTimeZone(tz);
                        else
                            parsed = QDateTime();
                    }
                }
            }
            if (parsed.isValid())
                props.insert(YCookieProperty::Expires, parsed);
        } else if (upper == QLatin1String("DISCARD")) {
            props.insert(YCookieProperty::Discard, value);
        } else if (upper == QLatin1String("NAME")) {
            props.insert(YCookieProperty::Name, value);
        } else if (upper == QLatin1String("VALUE")) {
            props.insert(YCookieProperty::Value, value);
        } else {
            props.insert(YCookieProperty::Name, it.key());
            props.insert(YCookieProperty::Value, value);
        }
    }
    if (!props.contains(YCookieProperty::Path))
        props.insert(YCookieProperty::Path, QStringLiteral("/"));
    return props;
}

namespace {
bool truthy(const QVariant &v)
{
    if (!v.isValid())
        return false;
    const QString s = v.toString().trimmed().toLower();
    return !(s.isEmpty() || s == QLatin1String("false") || s == QLatin1String("0") || s == QLatin1String("no"));
}
} // namespace

std::optional<QNetworkCookie> cookieWithProperties(const QVariantMap &p)
{
    const QString name = p.value(YCookieProperty::Name).toString();
    const QString value = p.value(YCookieProperty::Value).toString();
    if (name.isEmpty() || !p.contains(YCookieProperty::Value))
        return std::nullopt;
    QString domain = p.value(YCookieProperty::Domain).toString();
    if (domain.isEmpty()) {
        // Without a domain attribute the cookie belongs to the origin's host alone.
        const QUrl origin(p.value(YCookieProperty::OriginURL).toString());
        domain = origin.host();
        if (domain.isEmpty())
            return std::nullopt;
    }
    QNetworkCookie c(name.toUtf8(), value.toUtf8());
    c.setDomain(domain);
    const QString path = p.value(YCookieProperty::Path).toString();
    c.setPath(path.isEmpty() ? QStringLiteral("/") : path);
    c.setSecure(truthy(p.value(YCookieProperty::Secure)));
    const QDateTime expires = p.value(YCookieProperty::Expires).toDateTime();
    if (expires.isValid()) {
        c.setExpirationDate(expires);
    } else if (p.contains(YCookieProperty::MaximumAge)) {
        bool ok = false;
        const qint64 seconds = p.value(YCookieProperty::MaximumAge).toString().toLongLong(&ok);
        if (ok)
            c.setExpirationDate(QDateTime::currentDateTimeUtc().addSecs(seconds));
    }
    return c;
}

std::optional<QNetworkCookie> cookie(const QString &text)
{
    return cookieWithProperties(cookieProperties(text));
}

} // namespace NSStringCookie
