/*
 * Turns loosely typed variants into exact C++ types for the model field tables. Each reader checks
 * the stored type first and returns nothing on a mismatch, so text such as "12" is never parsed
 * into a number. The narrower readers build on the wider ones: readInt32 on readInt64,
 * readTextList on readList and readText.
 */
#include "foundation/ModelMapping.h"

#include <cmath>
#include <limits>

namespace ModelMapping {

namespace {

// Bool is not listed, so the number readers test for it before they ask here.
bool isInteger(int type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isUnsigned(int type)
{
    return type == QMetaType::UInt || type == QMetaType::ULong || type == QMetaType::ULongLong
           || type == QMetaType::UShort || type == QMetaType::UChar;
}

bool isReal(int type)
{
    return type == QMetaType::Double || type == QMetaType::Float;
}

} // namespace

// A variant holding a null QString has a text type and so does not count as absent.
bool isAbsent(const QVariant &v)
{
    return !v.isValid() || v.typeId() == QMetaType::Nullptr;
}

std::optional<QString> readText(const QVariant &v)
{
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

std::optional<qint64> readInt64(const QVariant &v)
{
    const int type = v.typeId();
    if (type == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    if (isInteger(type)) {
        if (isUnsigned(type)) {
            const qulonglong u = v.toULongLong();
            // Casting a larger value would wrap: 18446744073709551615 would come out as -1.
            if (u > qulonglong(std::numeric_limits<qint64>::max()))
                return std::nullopt;
            return qint64(u);
        }
        return v.toLongLong();
    }
    if (isReal(type)) {
        const double d = v.toDouble();
        // Only whole numbers that a 64-bit integer holds exactly; 2^63 itself is out of range.
        if (!std::isfinite(d) || d != std::trunc(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            return std::nullopt;
        // 3.0 gives 3, while 3.5 was turned away above. The range check has to precede this cast,
        // because converting an out-of-range double to an integer is undefined in C++.
        return qint64(d);
    }
    return std::nullopt;
}

// Reads at 64 bits first, so 3000000000 is seen as too large and gives nothing instead of wrapping
// to a negative number.
std::optional<qint32> readInt32(const QVariant &v)
{
    const auto x = readInt64(v);
    if (!x || *x < std::numeric_limits<qint32>::min() || *x > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(*x);
}

std::optional<double> readDouble(const QVariant &v)
{
    const int type = v.typeId();
    if (type == QMetaType::Bool)
        return v.toBool() ? 1.0 : 0.0;
    // Integers beyond 2^53 may be rounded here, as a double cannot hold them all.
    if (isInteger(type))
        return isUnsigned(type) ? double(v.toULongLong()) : double(v.toLongLong());
    if (isReal(type)) {
        const double d = v.toDouble();
        if (!std::isfinite(d))
            return std::nullopt;
        return d;
    }
    return std::nullopt;
}

std::optional<bool> readBool(const QVariant &v)
{
    const int type = v.typeId();
    if (type == QMetaType::Bool)
        return v.toBool();
    if (isInteger(type))
        return isUnsigned(type) ? v.toULongLong() != 0 : v.toLongLong() != 0;
    if (isReal(type)) {
        const double d = v.toDouble();
        // NaN is neither zero nor non-zero in a useful sense and gives nothing; infinity passes
        // and reads as true.
        if (std::isnan(d))
            return std::nullopt;
        return d != 0.0;
    }
    return std::nullopt;
}

std::optional<QByteArray> readBytes(const QVariant &v)
{
    if (v.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return v.toByteArray();
}

std::optional<QUrl> readUrl(const QVariant &v)
{
    if (v.typeId() == QMetaType::QUrl) {
        const QUrl u = v.toUrl();
        return u.isValid() ? std::optional<QUrl>(u) : std::nullopt;
    }
    // Empty text gives nothing, so the field keeps the address it had.
    const auto s = readText(v);
    if (!s || s->isEmpty())
        return std::nullopt;
    const QUrl u(*s);
    if (!u.isValid())
        return std::nullopt;
    return u;
}

std::optional<QVariantList> readList(const QVariant &v)
{
    if (v.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return v.toList();
}

std::optional<QVariantMap> readDictionary(const QVariant &v)
{
    if (v.typeId() == QMetaType::QVariantMap)
        return v.toMap();
    // A hash is copied into a map, which sorts by key, so callers handle one dictionary type.
    if (v.typeId() == QMetaType::QVariantHash) {
        QVariantMap out;
        const QVariantHash h = v.toHash();
        for (auto it = h.constBegin(); it != h.constEnd(); ++it)
            out.insert(it.key(), it.value());
        return out;
    }
    return std::nullopt;
}

// An empty array gives an empty list, which differs from the nothing returned for a value of
// another type.
std::optional<QStringList> readTextList(const QVariant &v)
{
    const auto list = readList(v);
    if (!list)
        return std::nullopt;
    QStringList out;
    out.reserve(list->size());
    for (const QVariant &e : *list) {
        // One stray element would shift every later name to the wrong position: take none.
        auto s = readText(e);
        if (!s)
            return std::nullopt;
        out.append(*s);
    }
    return out;
}

QVariant valueFromJSON(const QJsonValue &v)
{
    // QJsonValue::toVariant keeps whole numbers as 64-bit integers and null as a null value.
    return v.toVariant();
}

QVariantMap dictionaryFromJSON(const QJsonObject &o)
{
    return o.toVariantMap();
}

} // namespace ModelMapping
