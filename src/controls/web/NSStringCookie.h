#pragma once
// Cookie text ("name=value; Domain=…; Path=…") into cookie properties and a cookie.
// Stateless helpers on a cookie text, kept apart from the web view that uses them.
#include <QMap>
#include <QNetworkCookie>
#include <QString>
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

} // namespace NSStringCookie
