/*
 * Builds QNetworkCookie objects from cookie text in stages: the text is split into a key/value
 * map, the map becomes a property dictionary, and the dictionary becomes a cookie. Text that holds
 * several cookies is first cut into one group per pair, and each group is written out again as a
 * one-cookie line that runs through the same stages. The page's URL travels along as one more
 * property, so a cookie without a domain can take the page's host. Input that can't make a cookie
 * yields an empty optional or is left out of the list.
 */
#include "controls/web/NSStringCookie.h"

#include <QDateTime>
#include <QHostAddress>
#include <QLocale>
#include <QTimeZone>
#include <QUrl>

namespace NSStringCookie {

// The result is sorted by key, so the order of the text is lost. Keys keep their case here: "Path"
// and "path" would be two entries, and only cookieProperties() treats them alike.
QMap<QString, QString> cookieMap(const QString &text)
{
    QMap<QString, QString> map;
    const QStringList chunks = text.split(QLatin1Char(';'));
    for (const QString &chunk : chunks) {
        // The first "=" divides the chunk, so a value may hold more of them: "t=a=b" gives the key
        // "t" and the value "a=b".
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

// Attribute names are matched without regard to case, and a key that is none of them becomes the
// cookie's name. The dictionary has room for one Name and one Value, so with several such keys the
// last in map order stays: "b=1; a=2" gives the cookie "b" with "1". Text with several cookies
// therefore has to go through cookiesFromMessage().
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
            // A bare "Secure" never gets this far because cookieMap() drops chunks without "=", so
            // the flag has to come as "Secure=true".
            props.insert(YCookieProperty::Secure, value);
        } else if (upper == QLatin1String("COMMENT")) {
            props.insert(YCookieProperty::Comment, value);
        } else if (upper == QLatin1String("COMMENTURL")) {
            props.insert(YCookieProperty::CommentURL, value);
        } else if (upper == QLatin1String("EXPIRES")) {
            // "EEE, dd-MMM-yyyy HH:mm:ss zzz"; the zone name is read apart from the rest.
            QDateTime parsed;
            // The last space divides the zone from the stamp: "Wed, 21-Oct-2026 07:28:00 GMT"
            // gives "Wed, 21-Oct-2026 07:28:00" and "GMT".
            const qsizetype lastSpace = value.lastIndexOf(QLatin1Char(' '));
            if (lastSpace > 0) {
                const QString stamp = value.left(lastSpace);
                const QString zone = value.mid(lastSpace + 1);
                // The fixed locale keeps English day and month names readable whatever the user's
                // language is.
                parsed =
                    QLocale(QStringLiteral("en_US")).toDateTime(stamp, QStringLiteral("ddd, dd-MMM-yyyy HH:mm:ss"));
                if (parsed.isValid()) {
                    if (zone == QLatin1String("GMT") || zone == QLatin1String("UTC")) {
                        // This keeps the clock reading and only changes the zone it is counted in:
                        // 07:28 read as local time becomes 07:28 UTC, not a converted hour.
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
            // A date that can't be read adds no property at all, so later code sees the cookie as
            // one without Expires.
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
// A missing property counts as false, and so do an empty text, "false", "0" and "no" in any case.
// Other text, such as "true" or "1", counts as true.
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
    // The value is tested by presence, not by content: a dictionary with an empty Value still
    // makes a cookie, one without the key does not.
    if (name.isEmpty() || !p.contains(YCookieProperty::Value))
        return std::nullopt;
    QString domain = p.value(YCookieProperty::Domain).toString();
    if (domain.isEmpty()) {
        // Without a domain attribute the cookie belongs to the origin's host alone.
        const QUrl origin(p.value(YCookieProperty::OriginURL).toString());
        // The host goes in without a leading dot, unlike a domain that came through
        // cookieProperties(). An origin URL that is absent or has no host leaves nothing to bind
        // the cookie to.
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
        // Max-Age counts seconds from now: "3600" expires in one hour. Text that is no whole
        // number sets no date, which leaves a session cookie.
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

namespace NSStringCookie {

// Case and one leading dot are ignored. For the host "shop.example.com", ".example.com" is
// accepted because the host ends with ".example.com"; "badexample.com" is refused for
// "example.com" because the dot before it is missing. It works upwards only: "example.com" may not
// set "shop.example.com".
bool hostMaySetDomain(const QString &host, const QString &domain)
{
    const QString h = host.toLower();
    QString d = domain.toLower();
    if (d.startsWith(QLatin1Char('.')))
        d.remove(0, 1);
    if (h.isEmpty() || d.isEmpty())
        return false;
    // Equality comes before the tests below, so that an address or a one-word host such as
    // "localhost" can still name itself.
    if (h == d)
        return true;
    // An address names one host: no parent domain to share with.
    if (QHostAddress(h).protocol() != QAbstractSocket::UnknownNetworkLayerProtocol)
        return false;
    // A parent domain needs a dot of its own, so "com" or "test" never covers a whole suffix.
    return d.contains(QLatin1Char('.')) && h.endsWith(QLatin1Char('.') + d);
}

// Works in two passes: the first collects each pair with the attributes that follow it, the second
// checks the domain and builds the cookie. "a=1; Path=/x; b=2; Secure" gives "a" with the path
// "/x" and "b" with the Secure flag and the default path.
QList<QNetworkCookie> cookiesFromMessage(const QString &text, const QUrl &page)
{
    static const QStringList attributes{QStringLiteral("domain"),  QStringLiteral("path"),   QStringLiteral("expires"),
                                        QStringLiteral("max-age"), QStringLiteral("secure"), QStringLiteral("httponly"),
                                        QStringLiteral("samesite")};
    struct Pending
    {
        QString pair;
        QStringList attrs;
        QString domain;
        // Tells a Domain attribute without a value from no Domain at all: the first is refused by
        // hostMaySetDomain(), the second gives the cookie to the page's host.
        bool hasDomain = false;
    };
    QList<Pending> pending;
    for (const QString &raw : text.split(QLatin1Char(';'))) {
        const QString chunk = raw.trimmed();
        if (chunk.isEmpty())
            continue;
        const qsizetype eq = chunk.indexOf(QLatin1Char('='));
        const QString key = (eq < 0 ? chunk : chunk.left(eq)).trimmed();
        if (attributes.contains(key.toLower())) {
            if (pending.isEmpty())
                continue; // an attribute with no cookie before it
            Pending &p = pending.last();
            const QString lower = key.toLower();
            if (lower == QLatin1String("domain")) {
                p.hasDomain = true;
                // Kept out of attrs because it must be checked against the page's host before it
                // may join the line. A repeated Domain replaces the earlier one.
                p.domain = eq < 0 ? QString() : chunk.mid(eq + 1).trimmed();
            } else if (lower == QLatin1String("secure")) {
                // Written with a value because cookieMap() would drop the bare word.
                p.attrs.append(QStringLiteral("Secure=true"));
            } else if (lower != QLatin1String("httponly") && lower != QLatin1String("samesite") && eq > 0) {
                // HttpOnly and SameSite are left out: "SameSite=Lax" is no key that
                // cookieProperties() knows, so it could be taken for the cookie's name.
                p.attrs.append(chunk); // Path, Expires, Max-Age
            }
            continue;
        }
        // A chunk without "=" is queued as well, so that attributes after it attach to it and not
        // to the cookie before. The second pass then drops it together with them.
        pending.append({chunk, {}, {}, false});
    }
    QList<QNetworkCookie> out;
    const QString host = page.host();
    for (const Pending &p : std::as_const(pending)) {
        if (p.hasDomain && !hostMaySetDomain(host, p.domain))
            continue;
        QString line = p.pair;
        for (const QString &a : p.attrs)
            line += QStringLiteral("; ") + a;
        // A Domain equal to the host is left out, because cookieProperties() would put a dot
        // before it. On "shop.example.com" the cookie is then stored for "shop.example.com", not
        // ".shop.example.com".
        if (p.hasDomain && !p.domain.isEmpty() && p.domain.compare(host, Qt::CaseInsensitive) != 0)
            line += QStringLiteral("; Domain=") + p.domain;
        const QMap<QString, QString> map = cookieMap(p.pair);
        if (map.size() != 1)
            continue; // "flag", "a=" and "=v" carry no cookie
        // The origin supplies the host when the line has no Domain. A "=" in the page's query does
        // no harm, since cookieMap() splits at the first one.
        const std::optional<QNetworkCookie> c = cookie(line + QStringLiteral("; ORIGINURL=")
                                                       + page.toString(QUrl::RemoveUserInfo));
        if (c)
            out.append(*c);
    }
    return out;
}

} // namespace NSStringCookie
