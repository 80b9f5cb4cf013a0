#pragma once
// An id as the service gave it, a JSON number or a text, sent back in the same type: song lists
// and filter options come with ids of either kind, and the service expects them back unchanged.
#include <QJsonValue>
#include <QString>
#include <QVariant>

class TQServiceId
{
public:
    TQServiceId() = default; // none: goes out as null
    TQServiceId(qint64 number) : m_value(number) {}
    TQServiceId(const QString &text) : m_value(text) {}
    // What a model keeps of a reply's id: a number or a text; anything else is none.
    static TQServiceId fromVariant(const QVariant &value);

    bool isNone() const { return m_value.isNull(); }
    // As given: the number, the text, or null for none.
    QJsonValue json() const { return m_value; }
    // Always a number: a text is the decimal integer it starts with (after blanks, with its
    // sign), 0 when it starts with none; none is 0.
    QJsonValue number() const;

private:
    QJsonValue m_value{QJsonValue::Null};
};
