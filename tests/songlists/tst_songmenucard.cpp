// The song-list card as the service's replies fill it: known keys, "description", extra keys,
// ids as numbers or texts, and whole arrays.
#include "TestHome.h"

#include "home/TQMusicMenuModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Runs TQMusicMenuModel's two dictionary readers on JSON built in place, without a service or a
// window. card() runs once for each row of card_data(), and arrays() covers the list reader.
class TestSongMenuCard : public QObject
{
    Q_OBJECT
private slots:
    void card_data();
    void card();
    void arrays();
};

void TestSongMenuCard::card_data()
{
    // QTEST in card() finds the expected value by column name, so these names must match its
    // strings, and each row streams its values in this order.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("musiclistId");
    QTest::addColumn<qint64>("isHot");
    QTest::addColumn<QString>("introduction");
    // The reply's "description" lands in introduction. The id 7000000001 is above 4294967295, so
    // it would not survive a 32-bit field.
    QTest::newRow("all six keys") << QByteArray(
        R"({"count":12,"icon":"http://x/c.jpg","name":"Jazz","musiclistId":7000000001,"isHot":1,"description":"late night"})")
                                  << 12LL << "http://x/c.jpg"
                                  << "Jazz" << 7000000001LL << 1LL << "late night";
    QTest::newRow("extra keys ignored") << QByteArray(
        R"({"name":"A","musiclistId":5,"creator":{"id":1},"tags":[1,2],"createTime":"x"})")
                                        << 0LL << QString() << "A" << 5LL << 0LL << QString();
    QTest::newRow("no description, no id")
        << QByteArray(R"({"name":"B"})") << 0LL << QString() << "B" << 0LL << 0LL << QString();
    // An id sent as text is parsed to the same 64-bit number.
    QTest::newRow("id as text") << QByteArray(R"({"musiclistId":"7000000002"})") << 0LL << QString() << QString()
                                << 7000000002LL << 0LL << QString();
    // Text that is no number and a JSON null both leave the field at 0.
    QTest::newRow("id not a number keeps 0") << QByteArray(R"({"musiclistId":"abc","count":null})") << 0LL << QString()
                                             << QString() << 0LL << 0LL << QString();
    // The number 5 is not turned into the text "5"; introduction stays empty.
    QTest::newRow("description of wrong type")
        << QByteArray(R"({"description":5})") << 0LL << QString() << QString() << 0LL << 0LL << QString();
}

void TestSongMenuCard::card()
{
    QFETCH(QByteArray, json);
    // Malformed JSON in a row would give an empty object here, so a typing slip shows up as
    // default values.
    const auto m = TQMusicMenuModel::songMenuModelWithDict(QJsonDocument::fromJson(json).object());
    QVERIFY(m);
    QTEST(m->count, "count");
    QTEST(m->icon, "icon");
    QTEST(m->name, "name");
    QTEST(m->musiclistId, "musiclistId");
    QTEST(m->isHot, "isHot");
    QTEST(m->introduction, "introduction");
}

void TestSongMenuCard::arrays()
{
    // A JSON null gives an empty list, just as an empty array does.
    QCOMPARE(TQMusicMenuModel::songMenuModelsWithDict(QJsonValue()).size(), 0);
    QCOMPARE(TQMusicMenuModel::songMenuModelsWithDict(QJsonArray{}).size(), 0);
    const QJsonArray three{QJsonObject{{"name", "one"}}, QJsonObject{{"name", "two"}}, QJsonObject{{"name", "three"}}};
    const auto cards = TQMusicMenuModel::songMenuModelsWithDict(three);
    QCOMPARE(cards.size(), 3);
    QCOMPARE(cards.at(0)->name, QStringLiteral("one"));
    QCOMPARE(cards.at(2)->name, QStringLiteral("three"));
}

CW_TEST_MAIN(TestSongMenuCard)
#include "tst_songmenucard.moc"
