/*
 * Maps the service's message dictionaries to records through one field table. Two ids have custom
 * readers because they may arrive as numbers or as text: contentId ends up as a number, messageId
 * as text. messageNumber parses that text again when a number is needed.
 */
#include "account/TQNotiModel.h"

using ModelMapping::FieldTable;

namespace {
// The service sends ids as JSON numbers or as decimal texts.
std::optional<qint64> notiWholeNumber(const QVariant &v)
{
    if (auto n = ModelMapping::readInt64(v))
        return n;
    if (auto t = ModelMapping::readText(v)) {
        bool ok = false;
        // Spaces around the digits are allowed: " 42 " gives 42. Text such as "4a", or a number
        // too big for 64 bits, leaves ok false and gives none.
        const qint64 n = t->trimmed().toLongLong(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}
} // namespace

const FieldTable<TQNotiModel> &TQNotiModel::fieldTable()
{
    using M = TQNotiModel;
    // Built once, on the first call, and shared from then on. An unreadable contentId leaves the
    // field as it was.
    static const FieldTable<M> table =
        FieldTable<M>()
            .text("content", &M::content)
            .text("title", &M::title)
            .text("time", &M::time)
            .text("contentType", &M::contentType)
            .custom(
                "contentId", [](M &m, const QVariant &v) { m.contentId = notiWholeNumber(v).value_or(m.contentId); },
                [](const M &m) -> std::optional<QVariant> { return QVariant(m.contentId); })
            .int64("status", &M::status)
            .custom(
                "messageId",
                [](M &m, const QVariant &v) {
                    if (auto text = ModelMapping::readText(v))
                        m.messageId = *text;
                    else if (auto n = ModelMapping::readInt64(v))
                        m.messageId = QString::number(*n);
                },
                [](const M &m) -> std::optional<QVariant> {
                    // An unset id is reported as absent, not as an empty text.
                    if (m.messageId.isNull())
                        return std::nullopt;
                    return QVariant(m.messageId);
                });
    return table;
}

std::optional<qint64> TQNotiModel::messageNumber() const
{
    return notiWholeNumber(QVariant(messageId));
}

TQNotiModelPtr TQNotiModel::NotiModelWithDict(const QJsonObject &dict)
{
    return modelWithDict<TQNotiModel>(dict);
}

TQNotiModelPtr TQNotiModel::NotiModelWithDict(const QVariantMap &dict)
{
    return modelWithDict<TQNotiModel>(dict);
}

QList<TQNotiModelPtr> TQNotiModel::NotiModelsWithDict(const QJsonValue &array)
{
    return ModelMapping::modelsWithJSON<TQNotiModel>(array);
}
