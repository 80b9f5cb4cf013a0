/*
 * Extracts a user record from what a login page offers, either the service's JSON reply or values
 * written in the HTML. Both ways end in the same check, that the record has a non-empty id, and
 * both give a map with the same three keys, ready to be stored. The functions hold no state and
 * touch no page; TQLoginPageWC supplies the texts and decides what to do with the result.
 */
#include "account/TQLoginPageContract.h"

#include "account/AccountLog.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

namespace TQLoginPageContract {

namespace {
const QString kId = QStringLiteral("coraWaveId");
const QString kName = QStringLiteral("userName");
const QString kIcon = QStringLiteral("userIcon");

std::optional<QVariantMap> named(const QVariantMap &record)
{
    if (record.value(kId).toString().isEmpty())
        return std::nullopt;
    return record;
}
} // namespace

std::optional<QString> findValueById(const QString &key, const QString &text)
{
    const qsizetype at = text.indexOf(key);
    if (key.isEmpty() || at < 0)
        return std::nullopt;
    static const QString marker = QStringLiteral("value=\"");
    // The search starts behind the key, so a value written before it is not taken. For the key
    // userName, the text id="userName" value="abc" gives abc. Only this exact spelling with double
    // quotes matches.
    const qsizetype value = text.indexOf(marker, at + key.size());
    if (value < 0)
        return std::nullopt;
    const qsizetype start = value + marker.size();
    const qsizetype end = text.indexOf(QLatin1Char('"'), start);
    if (end < 0)
        return std::nullopt;
    return text.mid(start, end - start);
}

std::optional<QVariantMap> dictionaryWithJsonString(const QString &text)
{
    // A null text ends quietly, while an empty one that is not null goes to the parser and is
    // logged as an error.
    if (text.isNull())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        qCDebug(cwAccount).noquote() << QStringLiteral("json解析失败：%1").arg(error.errorString());
        return std::nullopt;
    }
    // Valid JSON of another shape, such as [1, 2], ends here without a log line.
    if (!doc.isObject())
        return std::nullopt;
    return doc.object().toVariantMap();
}

std::optional<QVariantMap> userFromLoginResult(const QString &loginRes)
{
    const std::optional<QVariantMap> reply = dictionaryWithJsonString(loginRes);
    if (!reply)
        return std::nullopt;
    // A missing or mistyped level reads as an empty object, so the record stays empty and named()
    // rejects it.
    const QJsonObject user = QJsonObject::fromVariantMap(reply->value(QStringLiteral("content")).toMap())
                                 .value(QStringLiteral("user"))
                                 .toObject();
    QVariantMap record;
    // Only these three keys are copied. An id of 42 becomes "42"; a value that is neither text nor
    // number is left out, and only a missing id spoils the result.
    for (const QString &key : {kId, kName, kIcon}) {
        const QJsonValue v = user.value(key);
        if (v.isString())
            record.insert(key, v.toString());
        else if (v.isDouble())
            record.insert(key, QString::number(v.toInteger()));
    }
    return named(record);
}

std::optional<QVariantMap> userFromHiddenValues(const QString &html)
{
    QVariantMap record;
    for (const QString &key : {kId, kName, kIcon}) {
        const std::optional<QString> v = findValueById(key, html);
        // Stricter than the JSON way: a missing name or icon rejects the page too, though either
        // may be empty.
        if (!v)
            return std::nullopt;
        record.insert(key, *v);
    }
    return named(record);
}

} // namespace TQLoginPageContract
