/*
 * Offers each entry to setFieldValue() and passes the refused ones to setValueForUndefinedKey();
 * JSON is turned into a variant map first, so both inputs share one path.
 */
#include "foundation/NSBaseModel.h"

NSBaseModel::~NSBaseModel() = default;

void NSBaseModel::initWithDict(const QVariantMap &dict)
{
    // QVariantMap iterates in sorted key order, whatever order the entries were added in.
    for (auto it = dict.constBegin(); it != dict.constEnd(); ++it)
        setValueForKey(it.value(), it.key());
}

void NSBaseModel::initWithDict(const QJsonObject &dict)
{
    initWithDict(ModelMapping::dictionaryFromJSON(dict));
}

void NSBaseModel::setValueForKey(const QVariant &value, const QString &key)
{
    if (!setFieldValue(key, value))
        setValueForUndefinedKey(value, key);
}

void NSBaseModel::setValueForUndefinedKey(const QVariant &, const QString &)
{
}

QVariantMap NSBaseModel::dictionaryWithValues() const
{
    return fieldValues();
}

bool NSBaseModel::setFieldValue(const QString &, const QVariant &)
{
    return false;
}

QVariantMap NSBaseModel::fieldValues() const
{
    return {};
}
