#pragma once
// The service's verdict on a request: "result"."code" "1" (text) or 1 (number) accepts it,
// anything else refuses it.
#include <QJsonObject>

namespace TQReplyCode {

inline bool isAccepted(const QJsonObject &reply)
{
    const QJsonValue code = reply.value(QLatin1String("result")).toObject().value(QLatin1String("code"));
    if (code.isString())
        return code.toString().trimmed() == QLatin1String("1");
    return code.isDouble() && code.toDouble() == 1.0;
}

// The refusal's own text ("content"."error"), empty when it gives none.
inline QString refusalText(const QJsonObject &reply)
{
    return reply.value(QLatin1String("content")).toObject().value(QLatin1String("error")).toString().trimmed();
}

} // namespace TQReplyCode
