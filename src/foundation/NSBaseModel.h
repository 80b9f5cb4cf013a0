#pragma once
// Base of the models filled from a dictionary key by key. A key that equals a field name sets
// that field (through the class's field table); every other key goes to setValueForUndefinedKey,
// which ignores it unless a subclass maps it to a field of another name.
//
// A subclass derives from NSKeyValueModel<Self> and declares
//     static const ModelMapping::FieldTable<Self> &fieldTable();
// with the keys equal to its field names. Records are shared by reference (std::shared_ptr) and
// equal only to themselves, so copying is disabled.
#include "foundation/ModelMapping.h"

#include <QJsonObject>
#include <QString>
#include <QVariant>

class NSBaseModel
{
public:
    NSBaseModel() = default;
    virtual ~NSBaseModel();
    NSBaseModel(const NSBaseModel &) = delete;
    NSBaseModel &operator=(const NSBaseModel &) = delete;

    // Fills the fields from the dictionary; an empty dictionary leaves every field empty.
    void initWithDict(const QVariantMap &dict);
    void initWithDict(const QJsonObject &dict);

    // One key: its field when there is one, else setValueForUndefinedKey.
    void setValueForKey(const QVariant &value, const QString &key);

    // Called for each key that names no field; the base ignores it.
    virtual void setValueForUndefinedKey(const QVariant &value, const QString &key);

    // The field dictionary (numbers always, texts and objects when present), keyed by field name.
    QVariantMap dictionaryWithValues() const;

    // A new record of class M filled from the dictionary (all empty for no dictionary).
    template <class M> static std::shared_ptr<M> modelWithDict(const QVariantMap &dict)
    {
        auto m = std::make_shared<M>();
        m->initWithDict(dict);
        return m;
    }
    template <class M> static std::shared_ptr<M> modelWithDict(const QJsonObject &dict)
    {
        return modelWithDict<M>(ModelMapping::dictionaryFromJSON(dict));
    }

protected:
    // Sets the field named by the key; false when there is none. The base has no fields.
    virtual bool setFieldValue(const QString &key, const QVariant &value);
    virtual QVariantMap fieldValues() const;
};

// Connects a subclass's field table to the key-by-key filling of NSBaseModel.
template <class Derived, class Base = NSBaseModel> class NSKeyValueModel : public Base
{
protected:
    bool setFieldValue(const QString &key, const QVariant &value) override
    {
        return Derived::fieldTable().setValue(static_cast<Derived &>(*this), key, value);
    }
    QVariantMap fieldValues() const override
    {
        return Derived::fieldTable().toDictionary(static_cast<const Derived &>(*this));
    }
};
