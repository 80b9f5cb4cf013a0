#include "MessageEndpoints.h"

#include "EndpointSupport.h"

using namespace endpoint;

namespace {

// The user's messages still there, in the fixture's order.
QJsonArray messagesOf(const ServiceContext &ctx, const ServiceUser &u)
{
    QJsonArray list;
    for (const QJsonValue &v : ctx.catalogue.array("messages"))
        if (!u.deletedMessages.contains(serviceId(v.toObject().value("messageId"))))
            list.append(v);
    return list;
}

} // namespace

void MessageEndpoints::install(ServiceRouter &r, ServiceContext &ctx)
{
    // "messageReplies" names users whose list comes in another shape: "empty" (no messages),
    // "noContent" (no "content" at all), "noList" ("content" without "list").
    r.addEndpoint("POST", "streaming/internal_message/find", [&ctx](const ServiceRequest &q) {
        if (auto refused = requireUser(q))
            return *refused;
        const QString shape = ctx.catalogue.object("messageReplies").value(q.coraWaveId()).toString();
        if (shape == QLatin1String("noContent"))
            return ServiceReply::envelope(QJsonValue(QJsonValue::Undefined));
        if (shape == QLatin1String("noList"))
            return ServiceReply::envelope(QJsonObject{});
        if (shape == QLatin1String("empty"))
            return ServiceReply::envelope(QJsonObject{{"list", QJsonArray()}});
        return ServiceReply::envelope(
            QJsonObject{{"list", messagesOf(ctx, ctx.state.user(q.coraWaveId(), ctx.catalogue))}});
    });
    // Refusals: nobody logged in, a message the user does not have (any more), a message that
    // may not be deleted ("deletable": false).
    r.addEndpoint("POST", "streaming/internal_message/delete", [&ctx](const ServiceRequest &q) {
        if (auto refused = requireUser(q))
            return *refused;
        const qint64 id = idArg(q, "messageId");
        ServiceUser &u = ctx.state.user(q.coraWaveId(), ctx.catalogue);
        for (const QJsonValue &v : messagesOf(ctx, u)) {
            const QJsonObject m = v.toObject();
            if (serviceId(m.value("messageId")) != id)
                continue;
            if (m.value("deletable") == QJsonValue(false))
                return ServiceReply::envelope(QJsonObject{{"error", QStringLiteral("系统消息不能删除")}}, "403");
            u.deletedMessages.insert(id);
            return ServiceReply::envelope(QJsonObject{});
        }
        return notFound(QStringLiteral("消息不存在"));
    });
}
