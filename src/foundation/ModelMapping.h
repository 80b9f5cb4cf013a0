#pragma once
// The one mapping layer between service replies (and other dictionaries) and our models.
//
// A model declares one field table: for each field, the key that fills it and the reader for its
// type. Every filling scheme goes through that table:
//  - key-map models: ModelMapping::modelWithJSON<M>() / modelsWithJSON<M>() (only declared keys);
//  - key-value models (NSBaseModel): initWithDict(), keys equal to field names, every other key
//    offered to setValueForUndefinedKey();
//  - plain records (the dictionary-to-object converter): objectWithKeyValues<M>().
// Rules shared by all of them: an absent key or a null value leaves the field at its initial
// value; a value of another type than the field's does the same; nothing throws.
#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace ModelMapping {

// --- One reader per JSON type. Each gives nothing for absent, null or wrongly typed values. ---

bool isAbsent(const QVariant &v);                    // invalid or JSON null
std::optional<QString> readText(const QVariant &v);  // strings only
std::optional<qint64> readInt64(const QVariant &v);  // whole numbers (and booleans) in range
std::optional<qint32> readInt32(const QVariant &v);  // whole numbers (and booleans) in 32-bit range
std::optional<double> readDouble(const QVariant &v); // finite numbers
std::optional<bool> readBool(const QVariant &v);     // booleans and numbers (non-zero is true)
std::optional<QByteArray> readBytes(const QVariant &v);
std::optional<QUrl> readUrl(const QVariant &v); // a string holding a valid address
std::optional<QVariantList> readList(const QVariant &v);
std::optional<QVariantMap> readDictionary(const QVariant &v);
std::optional<QStringList> readTextList(const QVariant &v); // an array of strings only

// JSON into the variant form the tables read (integers stay 64-bit, null stays null).
QVariant valueFromJSON(const QJsonValue &v);
QVariantMap dictionaryFromJSON(const QJsonObject &o);

template <class M> class FieldTable;

namespace detail {
// clang-format 14 breaks a requires-expression over lines of a brace each.
// clang-format off
template <class M>
concept KeyValueFilled = requires(M &m, const QVariantMap &d) { m.initWithDict(d); };
template <class M>
concept HasOwnDictionary = requires(const M &m) { { m.dictionaryWithValues() } -> std::same_as<QVariantMap>; };
// clang-format on
} // namespace detail

// One model from one dictionary value; null when the value is not a dictionary.
template <class M> std::shared_ptr<M> modelWithDictionary(const QVariant &value)
{
    const auto dict = readDictionary(value);
    if (!dict)
        return nullptr;
    auto model = std::make_shared<M>();
    if constexpr (detail::KeyValueFilled<M>)
        model->initWithDict(*dict);
    else
        M::fieldTable().fill(*model, *dict);
    return model;
}

// A list of models from an array value, in order; elements that are not dictionaries are
// skipped (a failed conversion gives no model). A value that is not an array gives nothing.
template <class M> std::optional<QList<std::shared_ptr<M>>> modelsWithArray(const QVariant &value)
{
    const auto list = readList(value);
    if (!list)
        return std::nullopt;
    QList<std::shared_ptr<M>> out;
    out.reserve(list->size());
    for (const QVariant &e : *list) {
        if (auto m = modelWithDictionary<M>(e))
            out.append(std::move(m));
    }
    return out;
}

// The mapper's two conversions over parsed JSON.
template <class M> std::shared_ptr<M> modelWithJSON(const QJsonValue &value)
{
    if (!value.isObject())
        return nullptr;
    return modelWithDictionary<M>(QVariant(dictionaryFromJSON(value.toObject())));
}

template <class M> QList<std::shared_ptr<M>> modelsWithJSON(const QJsonValue &value)
{
    if (!value.isArray())
        return {};
    return modelsWithArray<M>(valueFromJSON(value)).value_or(QList<std::shared_ptr<M>>{});
}

// The dictionary-to-object converter for plain records (keys = field names).
template <class M> std::shared_ptr<M> objectWithKeyValues(const QVariantMap &dict)
{
    auto model = std::make_shared<M>();
    M::fieldTable().fill(*model, dict);
    return model;
}

template <class M> std::shared_ptr<M> objectWithKeyValues(const QJsonObject &dict)
{
    return objectWithKeyValues<M>(dictionaryFromJSON(dict));
}

// The field dictionary of a model: every number and boolean, every text or object that is present.
template <class M> QVariantMap dictionaryWithModel(const M &model)
{
    if constexpr (detail::HasOwnDictionary<M>)
        return model.dictionaryWithValues();
    else
        return M::fieldTable().toDictionary(model);
}

template <class M> class FieldTable
{
public:
    using Setter = std::function<void(M &, const QVariant &)>;
    using Getter = std::function<std::optional<QVariant>(const M &)>;

    FieldTable &text(const QString &key, QString M::*f)
    {
        return add(
            key,
            [f](M &m, const QVariant &v) {
                if (auto x = readText(v))
                    m.*f = *x;
            },
            [f](const M &m) -> std::optional<QVariant> {
                if ((m.*f).isNull())
                    return std::nullopt;
                return QVariant(m.*f);
            });
    }
    FieldTable &int64(const QString &key, qint64 M::*f)
    {
        return add(
            key,
            [f](M &m, const QVariant &v) {
                if (auto x = readInt64(v))
                    m.*f = *x;
            },
            [f](const M &m) -> std::optional<QVariant> { return QVariant(m.*f); });
    }
    FieldTable &int32(const QString &key, qint32 M::*f)
    {
        return add(
            key,
            [f](M &m, const QVariant &v) {
                if (auto x = readInt32(v))
                    m.*f = *x;
            },
            [f](const M &m) -> std::optional<QVariant> { return QVariant(m.*f); });
    }
    FieldTable &real(const QString &key, double M::*f)
    {
        return add(
            key,
            [f](M &m, const QVariant &v) {
                if (auto x = readDouble(v))
                    m.*f = *x;
            },
            [f](const M &m) -> std::optional<QVariant> { return QVariant(m.*f); });
    }
    FieldTable &boolean(const QString &key, bool M::*f)
    {
        return add(
            key,
            [f](M &m, const QVariant &v) {
                if (auto x = readBool(v))
                    m.*f = *x;
            },
            [f](const M &m) -> std::optional<QVariant> { return QVariant(m.*f); });
    }
    // A number that stays absent when the dictionary lacks it.
    FieldTable &optionalInt64(const QString &key, std::optional<qint64> M::*f)
    {
        return add(
            key,
            [f](M &m, const QVariant &v) {
                if (auto x = readInt64(v))
                    m.*f = *x;
            },
            [f](const M &m) -> std::optional<QVariant> {
                if (!(m.*f))
                    return std::nullopt;
                return QVariant(*(m.*f));
            });
    }
    FieldTable &optionalReal(const QString &key, std::optional<double> M::*f)
    {
        return add(
            key,
            [f](M &m, const QVariant &v) {
                if (auto x = readDouble(v))
                    m.*f = *x;
            },
            [f](const M &m) -> std::optional<QVariant> {
                if (!(m.*f))
                    return std::nullopt;
                return QVariant(*(m.*f));
            });
    }
    FieldTable &bytes(const QString &key, QByteArray M::*f)
    {
        return add(
            key,
            [f](M &m, const QVariant &v) {
                if (auto x = readBytes(v))
                    m.*f = *x;
            },
            [f](const M &m) -> std::optional<QVariant> {
                if ((m.*f).isNull())
                    return std::nullopt;
                return QVariant(m.*f);
            });
    }
    FieldTable &url(const QString &key, QUrl M::*f)
    {
        return add(
            key,
            [f](M &m, const QVariant &v) {
                if (auto x = readUrl(v))
                    m.*f = *x;
            },
            [f](const M &m) -> std::optional<QVariant> {
                if ((m.*f).isEmpty())
                    return std::nullopt;
                return QVariant((m.*f).toString());
            });
    }
    // A JSON array kept as it came (plain dictionaries or values).
    FieldTable &list(const QString &key, QVariantList M::*f)
    {
        return add(
            key,
            [f](M &m, const QVariant &v) {
                if (auto x = readList(v))
                    m.*f = *x;
            },
            [f](const M &m) -> std::optional<QVariant> { return QVariant(m.*f); });
    }
    FieldTable &textList(const QString &key, QStringList M::*f)
    {
        return add(
            key,
            [f](M &m, const QVariant &v) {
                if (auto x = readTextList(v))
                    m.*f = *x;
            },
            [f](const M &m) -> std::optional<QVariant> { return QVariant(m.*f); });
    }
    // A list whose elements are models of class E, each converted by E's own table.
    template <class E> FieldTable &models(const QString &key, QList<std::shared_ptr<E>> M::*f)
    {
        return add(
            key,
            [f](M &m, const QVariant &v) {
                if (auto x = modelsWithArray<E>(v))
                    m.*f = *x;
            },
            [f](const M &m) -> std::optional<QVariant> { return QVariant(dictionaries(m.*f)); });
    }
    // The same, for a list that stays absent (not empty) when the dictionary lacks it.
    template <class E> FieldTable &models(const QString &key, std::optional<QList<std::shared_ptr<E>>> M::*f)
    {
        return add(
            key,
            [f](M &m, const QVariant &v) {
                if (auto x = modelsWithArray<E>(v))
                    m.*f = *x;
            },
            [f](const M &m) -> std::optional<QVariant> {
                if (!(m.*f))
                    return std::nullopt;
                return QVariant(dictionaries(*(m.*f)));
            });
    }
    // A nested record filled from a nested dictionary.
    template <class E> FieldTable &model(const QString &key, std::shared_ptr<E> M::*f)
    {
        return add(
            key,
            [f](M &m, const QVariant &v) {
                if (auto x = modelWithDictionary<E>(v))
                    m.*f = x;
            },
            [f](const M &m) -> std::optional<QVariant> {
                if (!(m.*f))
                    return std::nullopt;
                return QVariant(dictionaryWithModel(*(m.*f)));
            });
    }
    FieldTable &custom(const QString &key, Setter set, Getter get = {})
    {
        return add(key, std::move(set), std::move(get));
    }

    // Sets the field that the key names; false when the table has no such key.
    bool setValue(M &model, const QString &key, const QVariant &value) const
    {
        const auto it = m_index.constFind(key);
        if (it == m_index.constEnd())
            return false;
        m_entries[*it].set(model, value);
        return true;
    }

    // Fills every field whose key the dictionary has; other keys are ignored.
    void fill(M &model, const QVariantMap &dict) const
    {
        for (auto it = dict.constBegin(); it != dict.constEnd(); ++it)
            setValue(model, it.key(), it.value());
    }

    QVariantMap toDictionary(const M &model) const
    {
        QVariantMap out;
        for (const Entry &e : m_entries) {
            if (!e.get)
                continue;
            if (auto v = e.get(model))
                out.insert(e.key, *v);
        }
        return out;
    }

    QStringList keys() const
    {
        QStringList out;
        for (const Entry &e : m_entries)
            out << e.key;
        return out;
    }

private:
    struct Entry
    {
        QString key;
        Setter set;
        Getter get;
    };

    FieldTable &add(const QString &key, Setter set, Getter get)
    {
        Q_ASSERT(!m_index.contains(key));
        m_index.insert(key, int(m_entries.size()));
        m_entries.push_back(Entry{key, std::move(set), std::move(get)});
        return *this;
    }

    template <class E> static QVariantList dictionaries(const QList<std::shared_ptr<E>> &list)
    {
        QVariantList out;
        out.reserve(list.size());
        for (const auto &e : list) {
            if (e)
                out.append(QVariant(dictionaryWithModel(*e)));
        }
        return out;
    }

    std::vector<Entry> m_entries;
    QHash<QString, int> m_index;
};

} // namespace ModelMapping
