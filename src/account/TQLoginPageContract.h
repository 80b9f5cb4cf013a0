#pragma once
// What a service login page must show for the application to take a login from it: the element
// "loginRes" holding the service's login reply as JSON text, or the three values "coraWaveId",
// "userName" and "userIcon" written after their names in the page's HTML.
#include <QString>
#include <QVariantMap>
#include <optional>

namespace TQLoginPageContract {

// The value after the first mention of key: the first value="…" that follows it, as written in
// the HTML (no entity decoding, no trimming, possibly empty). Nothing when either is missing.
std::optional<QString> findValueById(const QString &key, const QString &text);

// The JSON object of the text; nothing (and a log line) when it is no JSON object.
std::optional<QVariantMap> dictionaryWithJsonString(const QString &text);

// The user record of a login reply's "content"."user": "coraWaveId", "userName", "userIcon" where
// present, ids given as numbers turned into text. Nothing unless it names a user (non-empty id).
std::optional<QVariantMap> userFromLoginResult(const QString &loginRes);

// The user record of the three values in the page's HTML; nothing unless all three are there and
// the id is not empty.
std::optional<QVariantMap> userFromHiddenValues(const QString &html);

} // namespace TQLoginPageContract
