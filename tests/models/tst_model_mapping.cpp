// The mapping layer's readers and the key-by-key filling of NSBaseModel.
#include "ModelFixture.h"
#include "TestHome.h"

#include "foundation/ModelMapping.h"
#include "foundation/NSBaseModel.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A small key-value model with one renamed key, as the user record has "id".
class SampleModel : public NSKeyValueModel<SampleModel>
{
public:
    // The initial values are what a field keeps when its key is missing or its value has the wrong
    // type. A default QString is null, so absent text can be told apart from empty text.
    QString name;
    qint64 userId = 0;
    qint32 small = 0;
    double ratio = 0.0;
    bool valid = false;
    QByteArray blob;
    QStringList names;
    // Filled by setValueForUndefinedKey, and left out of the field table, so it neither takes a
    // value from a dictionary nor appears in dictionaryWithValues.
    QStringList undefinedKeys;

    // Ties each dictionary key to a member pointer and to the reader for its type. "id" is left
    // out on purpose: a key without an entry goes to setValueForUndefinedKey, and that path is
    // under test here.
    static const ModelMapping::FieldTable<SampleModel> &fieldTable()
    {
        using M = SampleModel;
        // A function-local static is built once, on the first call, so each model shares one table
        // and the returned reference stays valid.
        static const auto t = ModelMapping::FieldTable<M>()
                                  .text("name", &M::name)
                                  .int64("userId", &M::userId)
                                  .int32("small", &M::small)
                                  .real("ratio", &M::ratio)
                                  .boolean("valid", &M::valid)
                                  .bytes("blob", &M::blob)
                                  .textList("names", &M::names);
        return t;
    }

    // Receives each key that has no entry in the field table. It records the key first, so "id" is
    // listed as well, and then maps "id" to userId. If the value is not readable as an integer,
    // userId stays as it was.
    void setValueForUndefinedKey(const QVariant &value, const QString &key) override
    {
        undefinedKeys << key;
        if (key == QLatin1String("id")) {
            if (auto id = ModelMapping::readInt64(value))
                userId = *id;
        }
    }
};

// One JSON value from the text of a one-element array, as the reply parser would give it.
QVariant jsonValue(const char *text)
{
    // QJsonDocument accepts just an array or object at the top level, so a bare value such as 1.5
    // is parsed as [1.5] and taken out again as element 0.
    const QByteArray doc = QByteArray("[") + text + "]";
    return ModelMapping::valueFromJSON(QJsonDocument::fromJson(doc).array().at(0));
}

} // namespace

// Checks the readers alone, then whole models filled through them. The table-driven slots come in
// pairs: Qt Test runs the _data function to its end before the body runs for each row. Rows
// therefore carry a callable and its expected value, and the callables capture by value, because
// the locals of the _data function are gone by then. The remaining slots cover input that yields a
// default model, a shortened list or no model.
class TestModelMapping : public QObject
{
    Q_OBJECT

private slots:
    void readers_data();
    void readers() { compareProbe(); }
    void keyValueFilling_data();
    void keyValueFilling() { compareProbe(); }
    void emptyOrMissingDictionary();
    void fieldDictionaryLeavesOutAbsentTexts();
    void failedConversionsGiveNoModel();
};

void TestModelMapping::readers_data()
{
    addProbeColumns();
    // An empty result shows up as -1, so an expected -1 below means "refused". That is why the row
    // for negative numbers uses -5: a real -1 would look the same as a failure.
    auto i64 = [](const char *t) {
        return FieldProbe([=] { return fieldValue(ModelMapping::readInt64(jsonValue(t)).value_or(-1)); });
    };
    auto i32 = [](const char *t) {
        return FieldProbe([=] { return fieldValue(ModelMapping::readInt32(jsonValue(t)).value_or(-1)); });
    };
    auto txt = [](const char *t) {
        return FieldProbe([=] { return fieldValue(ModelMapping::readText(jsonValue(t)).value_or("<none>")); });
    };
    auto dbl = [](const char *t) {
        return FieldProbe([=] { return fieldValue(ModelMapping::readDouble(jsonValue(t)).value_or(-1.0)); });
    };
    auto bln = [](const char *t) {
        return FieldProbe([=] {
            const auto b = ModelMapping::readBool(jsonValue(t));
            return fieldValue(QString(b ? (*b ? "true" : "false") : "<none>"));
        });
    };
    auto url = [](const char *t) {
        return FieldProbe(
            [=] { return fieldValue(ModelMapping::readUrl(jsonValue(t)).value_or(QUrl("none:")).toString()); });
    };
    auto lst = [](const char *t) {
        return FieldProbe(
            [=] { return fieldValue(ModelMapping::readTextList(jsonValue(t)).value_or(QStringList{"<none>"})); });
    };

    // 3000000000 is above 2147483647, the largest signed 32-bit number; cut to 32 bits it would
    // come out as -1294967296.
    QTest::newRow("int64 keeps ids above 32 bits") << i64("3000000000") << fieldValue(qint64(3000000000LL));
    // This is 2^53 + 1, the first whole number a double can't hold. A detour through double would
    // give 9007199254740992, so the row passes only if the integer is kept as an integer
    // throughout.
    QTest::newRow("int64 keeps ids above 2^53 exactly")
        << i64("9007199254740993") << fieldValue(qint64(9007199254740993LL));
    QTest::newRow("int64 negative") << i64("-5") << fieldValue(qint64(-5));
    QTest::newRow("int64 whole double") << i64("42.0") << fieldValue(qint64(42));
    // A fraction is refused rather than cut to 1, while 42.0 in the row above is accepted because
    // it is whole.
    QTest::newRow("int64 fraction is wrong type") << i64("1.5") << fieldValue(qint64(-1));
    // 1e300 has no fraction but lies far above the 64-bit limit of about 9.2e18. The range has to
    // be checked before converting, since casting such a double to an integer is undefined in C++.
    QTest::newRow("int64 out of range") << i64("1e300") << fieldValue(qint64(-1));
    QTest::newRow("int64 from boolean") << i64("true") << fieldValue(qint64(1));
    // Digits inside text are not parsed: "12" counts as the wrong type and doesn't become 12.
    QTest::newRow("int64 from text") << i64("\"12\"") << fieldValue(qint64(-1));
    QTest::newRow("int64 from null") << i64("null") << fieldValue(qint64(-1));
    QTest::newRow("int64 from object") << i64("{}") << fieldValue(qint64(-1));
    // This row and the next sit on either side of the limit 2^31 - 1. One more must give no
    // result, not wrap round to -2147483648.
    QTest::newRow("int32 in range") << i32("2147483647") << fieldValue(qint32(2147483647));
    QTest::newRow("int32 out of range") << i32("2147483648") << fieldValue(qint32(-1));
    QTest::newRow("text") << txt("\"abc\"") << fieldValue(QString("abc"));
    QTest::newRow("text from number") << txt("12") << fieldValue(QString("<none>"));
    QTest::newRow("text from null") << txt("null") << fieldValue(QString("<none>"));
    QTest::newRow("double") << dbl("245.6") << fieldValue(245.6);
    QTest::newRow("double from integer") << dbl("7") << fieldValue(7.0);
    QTest::newRow("double from text") << dbl("\"7\"") << fieldValue(-1.0);
    QTest::newRow("bool true") << bln("true") << fieldValue(QString("true"));
    QTest::newRow("bool from 0") << bln("0") << fieldValue(QString("false"));
    QTest::newRow("bool from 1") << bln("1") << fieldValue(QString("true"));
    QTest::newRow("bool from text") << bln("\"yes\"") << fieldValue(QString("<none>"));
    QTest::newRow("bool from null") << bln("null") << fieldValue(QString("<none>"));
    QTest::newRow("url") << url("\"http://img/a.jpg\"") << fieldValue(QString("http://img/a.jpg"));
    // Empty text counts as no URL, so callers don't receive an empty QUrl as if it were a result.
    QTest::newRow("url from empty text") << url("\"\"") << fieldValue(QString("none:"));
    QTest::newRow("url from number") << url("3") << fieldValue(QString("none:"));
    QTest::newRow("text list") << lst("[\"a\",\"b\"]") << fieldValue(QStringList{"a", "b"});
    // One element of the wrong type refuses the whole list; the good "a" before it is not kept.
    QTest::newRow("text list with a stray number") << lst("[\"a\",1]") << fieldValue(QStringList{"<none>"});
    QTest::newRow("text list from object") << lst("{\"a\":1}") << fieldValue(QStringList{"<none>"});
}

void TestModelMapping::keyValueFilling_data()
{
    addProbeColumns();
    // Each entry exercises one rule: "id" has no field of its own name, "ratio" holds text for a
    // number, and "nickName" and "Name" match no field. "Name" differs from "name" only in case.
    QVariantMap dict{{"name", "Ann"},
                     {"id", qint64(12345)},
                     {"small", 7},
                     {"ratio", "wrong"},
                     {"valid", true},
                     {"blob", QByteArray("\x01\x02", 2)},
                     {"names", QVariantList{"x", "y"}},
                     {"nickName", "extra"},
                     {"Name", "case counts"}};
    auto m = NSBaseModel::modelWithDict<SampleModel>(dict);
    auto nulls = NSBaseModel::modelWithDict<SampleModel>(
        QJsonDocument::fromJson(R"({"name": null, "userId": null, "valid": null, "small": "9"})").object());

    // Also shows that key lookup is case-sensitive: the value under "Name" must not replace "Ann".
    QTest::newRow("field by its name") << FieldProbe([=] { return fieldValue(m->name); }) << fieldValue(QString("Ann"));
    QTest::newRow("renamed key through the undefined-key rule")
        << FieldProbe([=] { return fieldValue(m->userId); }) << fieldValue(qint64(12345));
    QTest::newRow("wrong type keeps the initial value")
        << FieldProbe([=] { return fieldValue(m->ratio); }) << fieldValue(0.0);
    QTest::newRow("bytes") << FieldProbe([=] { return fieldValue(m->blob); }) << fieldValue(QByteArray("\x01\x02", 2));
    // "ratio" is missing from the expected list because a key with a field stays with that field
    // even when its value is refused. Sorting makes the check independent of filling order;
    // capitals sort first, hence "Name" before "id".
    QTest::newRow("keys without a field reach the undefined-key rule") << FieldProbe([=] {
        auto k = m->undefinedKeys;
        k.sort();
        return fieldValue(k);
    }) << fieldValue(QStringList{"Name", "id", "nickName"});
    QTest::newRow("null text stays absent")
        << FieldProbe([=] { return fieldValue(nulls->name.isNull()); }) << fieldValue(true);
    QTest::newRow("null number stays 0") << FieldProbe([=] { return fieldValue(nulls->userId); })
                                         << fieldValue(qint64(0));
    QTest::newRow("null boolean stays false")
        << FieldProbe([=] { return fieldValue(nulls->valid); }) << fieldValue(false);
    QTest::newRow("text in a number field stays 0")
        << FieldProbe([=] { return fieldValue(nulls->small); }) << fieldValue(qint32(0));
}

void TestModelMapping::emptyOrMissingDictionary()
{
    // Both overloads, QVariantMap and QJsonObject, must return a usable model with initial values
    // for an empty dictionary, not a null pointer.
    for (const auto &m : {NSBaseModel::modelWithDict<SampleModel>(QVariantMap{}),
                          NSBaseModel::modelWithDict<SampleModel>(QJsonObject{})}) {
        QVERIFY(m->name.isNull());
        QCOMPARE(m->userId, 0);
        QCOMPARE(m->valid, false);
        QVERIFY(m->blob.isNull());
        QVERIFY(m->undefinedKeys.isEmpty());
    }
}

void TestModelMapping::fieldDictionaryLeavesOutAbsentTexts()
{
    // The all-empty record's dictionary holds only its numbers, as the log-out write expects.
    SampleModel empty;
    // The null name and the null blob are left out, whereas the empty list "names" and the false
    // "valid" stay in. QVariantMap returns its keys sorted, so the expected list is in
    // alphabetical order.
    const QVariantMap d = empty.dictionaryWithValues();
    QCOMPARE(QStringList(d.keys()), (QStringList{"names", "ratio", "small", "userId", "valid"}));
    // And a filled record comes back from its own dictionary.
    auto filled = NSBaseModel::modelWithDict<SampleModel>(QVariantMap{{"name", "Bo"}, {"userId", qint64(1) << 40}});
    auto again = NSBaseModel::modelWithDict<SampleModel>(filled->dictionaryWithValues());
    QCOMPARE(again->name, QString("Bo"));
    // 2^40 is 1099511627776, so a 32-bit step anywhere on the way out or back would lose it. The
    // qint64 cast must come before the shift, because shifting an int by 40 is undefined.
    QCOMPARE(again->userId, qint64(1) << 40);
}

void TestModelMapping::failedConversionsGiveNoModel()
{
    // A single model needs a JSON object; a number or an array gives a null pointer. The list form
    // below returns an empty list for a value that is no array.
    QVERIFY(!ModelMapping::modelWithJSON<SampleModel>(QJsonValue(3)));
    QVERIFY(!ModelMapping::modelWithJSON<SampleModel>(QJsonValue(QJsonArray{})));
    QVERIFY(ModelMapping::modelsWithJSON<SampleModel>(QJsonValue("x")).isEmpty());
    // Elements that are no objects are skipped without failing the list. Of the four, 5 and null
    // drop out, so "b" moves from position 3 to position 1: positions in the result need not match
    // those in the array.
    const auto list = ModelMapping::modelsWithJSON<SampleModel>(
        QJsonDocument::fromJson(R"([{"name":"a"}, 5, null, {"name":"b"}])").array());
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(1)->name, QString("b"));
}

CW_TEST_MAIN(TestModelMapping)
#include "tst_model_mapping.moc"
