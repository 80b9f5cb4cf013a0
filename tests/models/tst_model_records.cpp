// The track record and the list records, filled key by key with their own key rules.
#include "ModelFixture.h"
#include "TestHome.h"

#include "models/TQLocalAlbumModel.h"
#include "models/TQLocalMusicModel.h"
#include "models/TQRankMusicModel.h"
#include "models/TQSongMenuModel.h"

#include <QApplication>
#include <QJsonArray>

// Fills track, rank and song-menu records from JSON and variant maps and checks the places where
// their key rules depart from plain field-by-name filling: renamed keys, nested lists, optional
// numbers and cover bytes. The recurring distinction is between a value that is absent, one that
// is empty and one that is zero. The records slot reads one fixture and picks single fields out of
// it, while the cover and record-kind slots build a small dictionary for each row.
class TestModelRecords : public QObject
{
    Q_OBJECT

private slots:
    void records_data();
    void records() { compareProbe(); }
    void coverRule_data();
    void coverRule();
    void recordKind_data();
    void recordKind();
    void emptyArraysGiveEmptyLists();
};

void TestModelRecords::records_data()
{
    addProbeColumns();
    const QJsonObject fx = loadModelFixture("records.json");
    const auto local = TQLocalMusicModel::localMusicModelWithDict(fx.value("localTags").toObject());
    const auto streamed = TQLocalMusicModel::localMusicModelWithDict(fx.value("streamed").toObject());
    const auto ranks = TQRankMusicModel::rankModelsWithDict(fx.value("rankTracks").toArray());
    const auto menus = TQSongMenuModel::SongMenuModelsWithDict(fx.value("songMenus").toArray());
    // The probes index up to ranks[3] and menus[1] without a check of their own. A failed QCOMPARE
    // returns from this function, so no row is added that would read past the end of a shorter
    // list.
    QCOMPARE(ranks.size(), 4);
    QCOMPARE(menus.size(), 2);
    // Wraps a lambda in FieldProbe so that rows holding different lambda types share one column
    // type. The lambdas copy the record handles, because these locals end before the rows run.
    auto P = [](auto f) { return FieldProbe(f); };

    QTest::newRow("tag title/artist/album/track") << P([=] {
        return fieldValue(QStringList{local->title, local->artist, local->album, local->track});
    }) << fieldValue(QStringList{"Tag title", "Tag artist", "Tag album", "3"});
    // isNull is asked rather than isEmpty, since an empty but present image would pass isEmpty
    // too.
    QTest::newRow("other tags ignored, no cover: image absent")
        << P([=] { return fieldValue(local->image.isNull()); }) << fieldValue(true);
    QTest::newRow("local path from url") << P([=] { return fieldValue(local->localPath()); })
                                         << fieldValue(QString("/music/a.flac"));
    // The sample rate stays text, so "96.0" keeps its trailing zero, which a number would lose.
    QTest::newRow("local samplerate text")
        << P([=] { return fieldValue(local->samplerate); }) << fieldValue(QString("96.0"));
    QTest::newRow("streamed 64-bit musicId")
        << P([=] { return fieldValue(streamed->musicId); }) << fieldValue(qint64(3000000000LL));
    QTest::newRow("streamed 64-bit albumId")
        << P([=] { return fieldValue(streamed->albumId); }) << fieldValue(qint64(4000000000LL));
    QTest::newRow("streamed bFreeTrial") << P([=] { return fieldValue(streamed->bFreeTrial); }) << fieldValue(true);
    QTest::newRow("streamed null url stays absent")
        << P([=] { return fieldValue(streamed->url.isNull()); }) << fieldValue(true);

    // These four are optionals and are dereferenced unchecked, so the first rank record in the
    // fixture must supply all of them. The rows for ranks[2] cover the case without a value.
    QTest::newRow("rank optional numbers kept") << P([=] {
        return fieldValue(QList<qint64>{*ranks[0]->no, *ranks[0]->musicId, *ranks[0]->prjNo, *ranks[0]->albumId});
    }) << fieldValue(QList<qint64>{1, 5000000000LL, 8, 12});
    QTest::newRow("rank promotion number") << P([=] { return fieldValue(*ranks[0]->promotion); }) << fieldValue(0.5);
    // Five flags are joined into one text in the order of the arg calls. "11011" therefore means
    // that isHot, the third, is the one that is off.
    QTest::newRow("rank badges") << P([=] {
        return fieldValue(QString("%1%2%3%4%5")
                              .arg(ranks[0]->isUp)
                              .arg(ranks[0]->isHiRes)
                              .arg(ranks[0]->isHot)
                              .arg(ranks[0]->isPlus)
                              .arg(ranks[0]->isfollow));
    }) << fieldValue(QString("11011"));
    // The key in the reply is "ratelist" but the field is rates, so this needs a rule of its own
    // besides the lookup by name.
    QTest::newRow("ratelist -> rates") << P([=] { return fieldValue(ranks[0]->rates->size()); })
                                       << fieldValue(qsizetype(2));
    QTest::newRow("rate fields") << P([=] {
        const auto &r = ranks[0]->rates->at(0);
        return fieldValue(QString("%1 %2 %3").arg(r->bitrate).arg(r->permission).arg(r->type));
    }) << fieldValue(QString("24/96 1 streaming"));
    // A text where permission expects a number leaves the field at 0; the rate itself stays in the
    // list.
    QTest::newRow("rate text permission")
        << P([=] { return fieldValue(ranks[0]->rates->at(1)->permission); }) << fieldValue(qint64(0));
    // has_value must come first: it separates "the reply had an empty list" from "no usable list",
    // and an empty optional must not be dereferenced. The rows for ranks[2] and ranks[3] hold the
    // other side.
    QTest::newRow("empty ratelist gives an empty list")
        << P([=] { return fieldValue(ranks[1]->rates.has_value() && ranks[1]->rates->isEmpty()); }) << fieldValue(true);
    QTest::newRow("ratelist no array gives no rates")
        << P([=] { return fieldValue(ranks[2]->rates.has_value()); }) << fieldValue(false);
    // A JSON null leaves the optional without a value. Code reading no must not take that for the
    // number 0.
    QTest::newRow("null no stays absent")
        << P([=] { return fieldValue(ranks[2]->no.has_value()); }) << fieldValue(false);
    QTest::newRow("text musicId stays absent")
        << P([=] { return fieldValue(ranks[2]->musicId.has_value()); }) << fieldValue(false);
    QTest::newRow("missing ratelist gives no rates")
        << P([=] { return fieldValue(ranks[3]->rates.has_value()); }) << fieldValue(false);
    QTest::newRow("missing booleans false")
        << P([=] { return fieldValue(ranks[3]->isHiRes || ranks[3]->isSelected); }) << fieldValue(false);

    QTest::newRow("name -> songMenuName")
        << P([=] { return fieldValue(menus[0]->songMenuName); }) << fieldValue(QString("My list"));
    QTest::newRow("song menu fields") << P([=] {
        return fieldValue(
            QString("%1 %2 %3").arg(menus[0]->count).arg(menus[0]->iconUrl, menus[0]->playlistId.toString()));
    }) << fieldValue(QString("4 http://img/m.jpg pl-1"));
    // A number under "name" is not turned into text; songMenuName remains null.
    QTest::newRow("number name gives no songMenuName")
        << P([=] { return fieldValue(menus[1]->songMenuName.isNull()); }) << fieldValue(true);
    QTest::newRow("text count stays 0") << P([=] { return fieldValue(menus[1]->count); }) << fieldValue(qint64(0));
    // A song list's id is sent back as the reply gave it: text stays text, a number a number.
    QTest::newRow("text playlistId stays text")
        << P([=] { return fieldValue(menus[0]->playlistId.typeId() == QMetaType::QString); }) << fieldValue(true);
    // toLongLong would also accept the text "12", so this row alone doesn't prove the type. The
    // next one does, by asking the variant for its type.
    QTest::newRow("number playlistId stays a number")
        << P([=] { return fieldValue(menus[1]->playlistId.toLongLong()); }) << fieldValue(qint64(12));
    QTest::newRow("number playlistId is no text")
        << P([=] { return fieldValue(menus[1]->playlistId.typeId() == QMetaType::QString); }) << fieldValue(false);
}

void TestModelRecords::coverRule_data()
{
    QTest::addColumn<QVariantMap>("tags");
    QTest::addColumn<QString>("image"); // "absent", "empty" or the bytes
    QTest::newRow("cover bytes") << QVariantMap{{"cover", QByteArray("PNG")}} << QString("PNG");
    QTest::newRow("empty cover bytes are empty, not absent")
        << QVariantMap{{"cover", QByteArray("")}} << QString("empty");
    // QByteArray() is null while QByteArray("") above is empty but not null. Storing it unchanged
    // would make image look absent, so the cover rule has to turn null bytes into empty ones.
    QTest::newRow("null bytes are empty, not absent") << QVariantMap{{"cover", QByteArray()}} << QString("empty");
    // A variant holding nullptr counts as a cover that is present but has no bytes. Text fields
    // follow another rule, where null leaves the field absent.
    QTest::newRow("null cover gives empty bytes")
        << QVariantMap{{"cover", QVariant::fromValue(nullptr)}} << QString("empty");
    QTest::newRow("no cover leaves image absent") << QVariantMap{{"title", "t"}} << QString("absent");
    QTest::newRow("text cover is the wrong type") << QVariantMap{{"cover", "PNG"}} << QString("absent");
}

void TestModelRecords::coverRule()
{
    QFETCH(QVariantMap, tags);
    QFETCH(QString, image);
    const auto m = TQLocalMusicModel::localMusicModelWithDict(tags);
    // The order of the tests matters: a null QByteArray is also empty, so asking isEmpty first
    // would report "absent" as "empty".
    const QString got = m->image.isNull() ? "absent" : m->image.isEmpty() ? "empty" : QString::fromLatin1(m->image);
    QCOMPARE(got, image);
}

void TestModelRecords::recordKind_data()
{
    QTest::addColumn<QVariantMap>("fields");
    QTest::addColumn<bool>("streamed");
    // An icon, an album id and a url together don't make a track streamed; the rows below show
    // that either an index id or a music id is enough.
    QTest::newRow("ids 0 with icon and album id: local")
        << QVariantMap{{"icon", "i"}, {"albumId", 3}, {"url", "file:///a"}} << false;
    QTest::newRow("index id only: streamed") << QVariantMap{{"indexId", 7}} << true;
    // 2^33 has 32 zero bits at its low end. If the id were cut to 32 bits it would become 0 and
    // the track would count as local.
    QTest::newRow("music id only: streamed") << QVariantMap{{"musicId", qint64(1) << 33}} << true;
}

void TestModelRecords::recordKind()
{
    QFETCH(QVariantMap, fields);
    QFETCH(bool, streamed);
    QCOMPARE(TQLocalMusicModel::localMusicModelWithDict(fields)->isStreamed(), streamed);
}

void TestModelRecords::emptyArraysGiveEmptyLists()
{
    // An empty array must give an empty list from each of the four list builders, not a list with
    // one default record.
    QVERIFY(TQLocalMusicModel::localMusicModelsWithDict(QJsonArray{}).isEmpty());
    QVERIFY(TQRankMusicModel::rankModelsWithDict(QJsonArray{}).isEmpty());
    QVERIFY(TQRateModel::RateModelsWithDict(QJsonArray{}).isEmpty());
    QVERIFY(TQSongMenuModel::SongMenuModelsWithDict(QJsonArray{}).isEmpty());
    // Records are kept by identity: two records built from one dictionary are two records.
    const QVariantMap d{{"title", "same"}};
    // The handles are compared, not the fields. Both temporaries last until the end of the full
    // expression, so the two records exist at the same time.
    QVERIFY(TQLocalMusicModel::localMusicModelWithDict(d) != TQLocalMusicModel::localMusicModelWithDict(d));
}

CW_TEST_MAIN(TestModelRecords)
#include "tst_model_records.moc"
