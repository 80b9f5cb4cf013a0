#pragma once
// Cookie text ("name=value; Domain=…; Path=…") into cookie properties and a cookie.
// Stateless helpers on a cookie text, kept apart from the web view that uses them.
#include <QMap>
#include <QNetworkCookie>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <optional>

// Keys of a cookie's property dictionary.
namespace YCookieProperty {
inline const QString Name = QStringLiteral("Name");
inline const QString Value = QStringLiteral("Value");
inline const QString Domain = QStringLiteral("Domain");
inline const QString Path = QStringLiteral("Path");
inline const QString OriginURL = QStringLiteral("OriginURL");
inline const QString Version = QStringLiteral("Version");
inline const QString MaximumAge = QStringLiteral("Max-Age");
inline const QString Port = QStringLiteral("Port");
inline const QString Secure = QStringLiteral("Secure");
inline const QString Comment = QStringLiteral("Comment");
inline const QString CommentURL = QStringLiteral("CommentURL");
inline const QString Expires = QStringLiteral("Expires");
inline const QString Discard = QStringLiteral("Discard");
} // namespace YCookieProperty

namespace NSStringCookie {

// key -> value of every "key=value" chunk; later equal keys win.
QMap<QString, QString> cookieMap(const QString &text);

// The cookie properties named by YCookieProperty; the path defaults to "/".
QVariantMap cookieProperties(const QString &text);

// The cookie made from cookieProperties(), or nothing when the properties can't make one
// (no name, no value, or neither a domain nor an origin URL).
std::optional<QNetworkCookie> cookie(const QString &text);

// The cookie made from a property dictionary, with the same rules as cookie().
std::optional<QNetworkCookie> cookieWithProperties(const QVariantMap &properties);

// The cookies of a page's cookie message, read as a browser reads cookie lines: pairs split at
// ";", the attributes Domain, Path, Expires, Max-Age, Secure, HttpOnly and SameSite belonging to
// the pair before them. A cookie without Domain is the page host's; a Domain that the page's host
// does not lie in (another site, or any other name for an address host) drops that cookie.
QList<QNetworkCookie> cookiesFromMessage(const QString &text, const QUrl &page);

// Whether a page on `host` may set a cookie for `domain` (leading dot allowed).
bool hostMaySetDomain(const QString &host, const QString &domain);

} // namespace NSStringCookie
