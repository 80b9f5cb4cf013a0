/*
 * Narrows a variant to a number or text id and gives either kind back as a number.
 */
#include "net/TQServiceId.h"

#include <QRegularExpression>

TQServiceId TQServiceId::fromVariant(const QVariant &value)
{
    const QJsonValue v = QJsonValue::fromVariant(value);
    TQServiceId id;
    if (v.isDouble() || v.isString())
        id.m_value = v;
    return id;
}

QJsonValue TQServiceId::number() const
{
    if (m_value.isDouble())
        return m_value;
    if (!m_value.isString())
        return QJsonValue(qint64(0));
    // "12abc" gives 12; "abc" captures nothing, which toLongLong() reads as 0.
    static const QRegularExpression lead(QStringLiteral("^\\s*[+-]?\\d+"));
    return QJsonValue(lead.match(m_value.toString()).captured().trimmed().toLongLong());
}
