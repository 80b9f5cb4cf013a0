// Home, favourites, album detail and track detail replies mapped through their key maps.
#include "ModelFixture.h"
#include "TestHome.h"

#include "models/TQBannerModel.h"
#include "models/TQCommerColumnModel.h"
#include "models/TQLatesReleaseAlbumModel.h"
#include "models/TQMidBannerModel.h"
#include "models/TQRecommendedAlbummodelModel.h"
#include "models/TQSingelerecommendedMusicModel.h"
#include "models/TQStreamingAlbumDetailModel.h"
#include "models/TQStreamingMusicModel.h"
#include "models/TQStreamingRecommendListModel.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>

// The first three tables work alike: the _data slot loads a reply, maps it once and adds rows that
// pair a probe with its expected value, and the slot of the same name runs compareProbe for each
// row. playableQuality maps a fresh model for each row instead, because its rows change the input.
class TestModelHome : public QObject
{
    Q_OBJECT

private slots:
    void homeModels_data();
    void homeModels() { compareProbe(); }
    void albumDetail_data();
    void albumDetail() { compareProbe(); }
    void trackDetail_data();
    void trackDetail() { compareProbe(); }
    void playableQuality_data();
    void playableQuality();
};

namespace {
// A missing group or one that is no object gives an empty object, and its "items" is then an
// undefined value, so nothing fails here. The size checks in homeModels_data notice it for the
// groups they cover.
QJsonValue items(const QJsonObject &content, const char *group)
{
    return content.value(QLatin1String(group)).toObject().value("items");
}
} // namespace

void TestModelHome::homeModels_data()
{
    // The columns have to exist before the first newRow.
    addProbeColumns();
    const QJsonObject content = loadModelFixture("home.json").value("content").toObject();
    const auto banners = ModelMapping::modelsWithJSON<TQBannerModel>(items(content, "topBanners"));
    const auto mids = ModelMapping::modelsWithJSON<TQMidBannerModel>(items(content, "middleBanners1"));
    const auto columns = ModelMapping::modelsWithJSON<TQCommerColumnModel>(items(content, "commonColumn1"));
    const auto lists = ModelMapping::modelsWithJSON<TQStreamingRecommendListModel>(
        items(content, "recommendedMusiclist"));
    const auto latest = TQLatesReleaseAlbumModel::LastReleaseModelsWithDict(items(content, "latestReleaseAlbum"));
    const auto recommended = TQRecommendedAlbummodelModel::RecommendedAlbumModelsWithDict(
        items(content, "recommendedAlbum").toArray());
    const auto songs = TQSingelerecommendedMusicModel::SingelerecommendedMusicWithDict(
        loadModelFixture("favourites.json").value("songs"));
    // Rows below index into these lists, so the sizes come first: a failed QCOMPARE returns before
    // any row is added.
    QCOMPARE(banners.size(), 2);
    QCOMPARE(mids.size(), 2);
    QCOMPARE(latest.size(), 2);
    QCOMPARE(recommended.size(), 2);
    QCOMPARE(songs.size(), 2); // the element that is no object gives no model
    // The column type is FieldProbe, and the stream operator needs exactly that type, so a bare
    // lambda has to be wrapped. Probes run after this function has returned, which is why they
    // capture by value: a reference to a local list would dangle.
    auto P = [](auto f) { return FieldProbe(f); };

    // Above the signed 32-bit range: cut to 32 bits it would read -1294967295.
    QTest::newRow("banner 64-bit contentId")
        << P([=] { return fieldValue(banners[0]->contentId); }) << fieldValue(qint64(3000000001LL));
    // isNull tells a string that was never set from one that is merely empty, which comparing with
    // "" would not.
    QTest::newRow("banner null content stays absent")
        << P([=] { return fieldValue(banners[0]->content.isNull()); }) << fieldValue(true);
    // A number is not turned into text: the field stays null, as if the key were absent.
    QTest::newRow("banner number for icon text")
        << P([=] { return fieldValue(banners[1]->icon.isNull()); }) << fieldValue(true);
    // The reverse case: text in a number field leaves 0.
    QTest::newRow("banner text for contentId")
        << P([=] { return fieldValue(banners[1]->contentId); }) << fieldValue(qint64(0));
    QTest::newRow("banner content") << P([=] { return fieldValue(banners[1]->content); })
                                    << fieldValue(QString("http://site/x"));
    // compareProbe compares types as well, so a QString holding the same address would fail.
    QTest::newRow("mid banner icon is a URL")
        << P([=] { return fieldValue(mids[0]->icon); }) << fieldValue(QUrl("http://img/m1.jpg"));
    // Cut to 32 bits this would be 0, the same value a refused id gives.
    QTest::newRow("mid banner 2^32 contentId")
        << P([=] { return fieldValue(mids[0]->contentId); }) << fieldValue(qint64(4294967296LL));
    QTest::newRow("mid banner empty icon gives no URL")
        << P([=] { return fieldValue(mids[1]->icon.isEmpty()); }) << fieldValue(true);
    // A fraction is refused as a whole, not rounded or cut.
    QTest::newRow("mid banner fractional id")
        << P([=] { return fieldValue(mids[1]->contentId); }) << fieldValue(qint64(0));
    // Null shows that mapping leaves title alone; the next row finds the entry's text in name.
    QTest::newRow("column own title ignored")
        << P([=] { return fieldValue(columns[0]->title.isNull()); }) << fieldValue(true);
    QTest::newRow("column name") << P([=] { return fieldValue(columns[0]->name); }) << fieldValue(QString("Col entry"));
    // 2^53 + 1 is the first whole number a double cannot hold; passing through one would give
    // 9007199254740992.
    QTest::newRow("song list id beyond 2^53")
        << P([=] { return fieldValue(lists[0]->musiclistId); }) << fieldValue(qint64(9007199254740993LL));
    // The expected value is spelled as qint64 because a plain 12 would be an int and fail the type
    // comparison.
    QTest::newRow("song list count") << P([=] { return fieldValue(lists[0]->count); }) << fieldValue(qint64(12));
    // Joins three flags into one text: "110" means isHiRes and isHot are set and isPlus is not.
    QTest::newRow("latest album badges from bool and number") << P([=] {
        return fieldValue(QString("%1%2%3").arg(latest[0]->isHiRes).arg(latest[0]->isHot).arg(latest[0]->isPlus));
    }) << fieldValue(QString("110"));
    // Null after mapping: the reply does not fill this field, so whoever shows the album has to.
    QTest::newRow("latest album releaseTime is the page's")
        << P([=] { return fieldValue(latest[0]->releaseTime.isNull()); }) << fieldValue(true);
    // Text in this model, while the song list's musiclistId above is a qint64.
    QTest::newRow("latest album musiclistId text")
        << P([=] { return fieldValue(latest[0]->musiclistId); }) << fieldValue(QString("ml-7"));
    // Kept as one string, empty middle part included; nothing splits it at the commas.
    QTest::newRow("latest album promotion as sent")
        << P([=] { return fieldValue(latest[0]->promotion); }) << fieldValue(QString("a,,b"));
    // A null id gives 0 but does not drop the album, as the size check above counts two.
    QTest::newRow("latest album null id") << P([=] { return fieldValue(latest[1]->albumId); }) << fieldValue(qint64(0));
    // Text in a flag field leaves it false.
    QTest::newRow("latest album text badge") << P([=] { return fieldValue(latest[1]->isHiRes); }) << fieldValue(false);
    QTest::newRow("latest album fractional count")
        << P([=] { return fieldValue(latest[1]->count); }) << fieldValue(qint64(0));
    // The same field as in the "ml-7" row, now sent as a number, which leaves it null.
    QTest::newRow("latest album number for text id")
        << P([=] { return fieldValue(latest[1]->musiclistId.isNull()); }) << fieldValue(true);
    // Cut to 32 bits this would be 705032704.
    QTest::newRow("recommended album id")
        << P([=] { return fieldValue(recommended[0]->albumId); }) << fieldValue(qint64(5000000000LL));
    QTest::newRow("recommended album PLUS")
        << P([=] { return fieldValue(recommended[0]->isPlus); }) << fieldValue(true);
    QTest::newRow("recommended album text id")
        << P([=] { return fieldValue(recommended[1]->albumId); }) << fieldValue(qint64(0));
    QTest::newRow("recommended album number title")
        << P([=] { return fieldValue(recommended[1]->title.isNull()); }) << fieldValue(true);
    QTest::newRow("favourite song id") << P([=] { return fieldValue(songs[0]->musicId); })
                                       << fieldValue(qint64(6000000000LL));
    QTest::newRow("favourite song subTitle")
        << P([=] { return fieldValue(songs[0]->subTitle); }) << fieldValue(QString("sub"));
    // Only the mismatched field falls back to 0; the song itself still counts among the two above.
    QTest::newRow("favourite song text albumId")
        << P([=] { return fieldValue(songs[1]->albumId); }) << fieldValue(qint64(0));
}

void TestModelHome::albumDetail_data()
{
    addProbeColumns();
    const auto album = ModelMapping::modelWithJSON<TQStreamingAlbumDetailModel>(
        loadModelFixture("album_detail.json").value("content"));
    // Checked before the probes are made, since they all dereference album and some reach
    // cdList[2].
    QVERIFY(album);
    QCOMPARE(album->cdList.size(), 3);
    auto P = [](auto f) { return FieldProbe(f); };

    QTest::newRow("64-bit albumId") << P([=] { return fieldValue(album->albumId); })
                                    << fieldValue(qint64(3000000000LL));
    // One key, description, fills two fields: desc here and descriptions in the next row. Changing
    // the mapping of one must not lose the other.
    QTest::newRow("description -> desc") << P([=] { return fieldValue(album->desc); })
                                         << fieldValue(QString("Intro text"));
    QTest::newRow("description -> descriptions")
        << P([=] { return fieldValue(album->descriptions); }) << fieldValue(QString("Intro text"));
    // The key and the field differ in name: the count arrives under hasComment and is kept as a
    // number, not as a flag.
    QTest::newRow("hasComment -> commentCount")
        << P([=] { return fieldValue(album->commentCount); }) << fieldValue(qint64(14));
    // The key without the "ed" decides. A key spelled like the field has no say.
    QTest::newRow("isFollow -> isFollowed, isFollowed ignored")
        << P([=] { return fieldValue(album->isFollowed); }) << fieldValue(true);
    QTest::newRow("price") << P([=] { return fieldValue(album->price); }) << fieldValue(9.9);
    // A null number becomes 0.0, so the model alone cannot tell a missing discount from one of
    // zero.
    QTest::newRow("null discountPrice") << P([=] { return fieldValue(album->discountPrice); }) << fieldValue(0.0);
    QTest::newRow("number for singer text")
        << P([=] { return fieldValue(album->singer.isNull()); }) << fieldValue(true);
    // A flag may come as a number; 1 counts as true.
    QTest::newRow("isHiRes from 1") << P([=] { return fieldValue(album->isHiRes); }) << fieldValue(true);
    // Here the list holds plain variants, while TQStreamingMusicModel turns its playModels into
    // objects. With too short a list, value(1) and toMap give empty results, so the row fails on
    // the comparison instead of crashing.
    QTest::newRow("playModels stay plain objects")
        << P([=] { return fieldValue(album->playModels.value(1).toMap().value("bitrate").toString()); })
        << fieldValue(QString("16/44"));
    QTest::newRow("discs in order") << P([=] { return fieldValue(album->cdList[1]->workName); })
                                    << fieldValue(QString("Disc 2"));
    QTest::newRow("disc tracks in order")
        << P([=] { return fieldValue(album->cdList[0]->musiclist[1]->musicName); }) << fieldValue(QString("Track 2"));
    // size() returns qsizetype, so the expected 0 has to have that type too. An empty list and, in
    // the next row, a missing key both give no tracks.
    QTest::newRow("empty musiclist gives no tracks")
        << P([=] { return fieldValue(album->cdList[1]->musiclist.size()); }) << fieldValue(qsizetype(0));
    QTest::newRow("missing musiclist gives no tracks")
        << P([=] { return fieldValue(album->cdList[2]->musiclist.size()); }) << fieldValue(qsizetype(0));
    QTest::newRow("track 64-bit musicId")
        << P([=] { return fieldValue(album->cdList[0]->musiclist[0]->musicId); }) << fieldValue(qint64(8000000001LL));
    // Mapping leaves this flag at its default of false.
    QTest::newRow("track isSelected never from JSON")
        << P([=] { return fieldValue(album->cdList[0]->musiclist[0]->isSelected); }) << fieldValue(false);
    // The track's field is isfollow in lower case, unlike the album's isFollowed.
    QTest::newRow("track isfollow") << P([=] { return fieldValue(album->cdList[0]->musiclist[0]->isfollow); })
                                    << fieldValue(true);
    QTest::newRow("track composer") << P([=] { return fieldValue(album->cdList[0]->musiclist[0]->composer); })
                                    << fieldValue(QString("K1"));
    // Text gives 0 even in a nested track, so the rule for mismatched types holds at every depth
    // tested here.
    QTest::newRow("track text trackNo") << P([=] { return fieldValue(album->cdList[0]->musiclist[1]->trackNo); })
                                        << fieldValue(qint64(0));
}

void TestModelHome::trackDetail_data()
{
    addProbeColumns();
    const auto track = ModelMapping::modelWithJSON<TQStreamingMusicModel>(
        loadModelFixture("track_detail.json").value("content"));
    QVERIFY(track);
    // The probes reach playModels[3], so all four entries must be there.
    QCOMPARE(track->playModels.size(), 4);
    auto P = [](auto f) { return FieldProbe(f); };

    // Keys are matched by case: the one with the capital R fills the field, and the one spelled
    // like the field is ignored.
    QTest::newRow("ReleaseTime -> releaseTime, releaseTime ignored")
        << P([=] { return fieldValue(track->releaseTime); }) << fieldValue(qint64(1700000000000LL));
    // In this model description goes to des, not to desc and descriptions as in the album detail.
    QTest::newRow("description -> des") << P([=] { return fieldValue(track->des); })
                                        << fieldValue(QString("About the song"));
    QTest::newRow("albumId 64-bit") << P([=] { return fieldValue(track->albumId); })
                                    << fieldValue(qint64(3000000000LL));
    QTest::newRow("duration in seconds") << P([=] { return fieldValue(track->duration); }) << fieldValue(245.6);
    // The elements remain variants holding strings, so the expected value is a QVariantList and
    // not a QStringList.
    QTest::newRow("format stays a plain list")
        << P([=] { return fieldValue(track->format); }) << fieldValue(QVariantList{"FLAC", "DSD"});
    // A null in place of a list gives an empty list.
    QTest::newRow("null listFormat stays empty")
        << P([=] { return fieldValue(track->listFormat.isEmpty()); }) << fieldValue(true);
    // Unlike format, the elements of listCa become model objects, so their fields can be read
    // directly.
    QTest::newRow("listCa element class")
        << P([=] { return fieldValue(track->listCa.value(0)->categoryName); }) << fieldValue(QString("Jazz"));
    QTest::newRow("playModels element class, in order")
        << P([=] { return fieldValue(track->playModels[2]->format); }) << fieldValue(QString("MP3"));
    // indexId ends in 01 and musicId, in the next row, in 11, so swapping the two would show.
    QTest::newRow("quality 64-bit indexId")
        << P([=] { return fieldValue(track->playModels[0]->indexId); }) << fieldValue(qint64(4000000001LL));
    QTest::newRow("quality 64-bit musicId")
        << P([=] { return fieldValue(track->playModels[0]->musicId); }) << fieldValue(qint64(4000000011LL));
    QTest::newRow("quality permission") << P([=] { return fieldValue(track->playModels[0]->permission); })
                                        << fieldValue(false);
    // As with isHiRes, a 1 is enough for true.
    QTest::newRow("quality selected from 1")
        << P([=] { return fieldValue(track->playModels[3]->selected); }) << fieldValue(true);
    QTest::newRow("isHiRes") << P([=] { return fieldValue(track->isHiRes); }) << fieldValue(true);
    // The track has four playModels and three bitrates are expected, so streamingQualities leaves
    // one out. Comparing the whole list catches a missing, extra or misplaced entry.
    QTest::newRow("streaming qualities listed in order") << P([=] {
        QStringList b;
        for (const auto &q : track->streamingQualities())
            b << q->bitrate;
        return fieldValue(b);
    }) << fieldValue(QStringList{"24/192", "24/96", "24/48"});
}

void TestModelHome::playableQuality_data()
{
    // Holds JSON text for the list, or the word "fixture" to keep the list of the reply.
    QTest::addColumn<QString>("playModels");
    QTest::addColumn<qint64>("indexId"); // 0: none playable
    // "fixture": the reply's own list, whose only playable entry is the fourth.
    QTest::newRow("not permitted, not selected, not streaming, then one that fits")
        << QString("fixture") << qint64(4000000004LL);
    // This row and the next two each spoil one condition and meet the others, so a failure points
    // at the condition that is no longer checked.
    QTest::newRow("not selected") << QString(R"([{"type":"streaming","permission":true,"selected":false,"indexId":1}])")
                                  << qint64(0);
    QTest::newRow("not streaming") << QString(R"([{"type":"download","permission":true,"selected":true,"indexId":1}])")
                                   << qint64(0);
    // Without a type the entry does not count as streaming; no default is assumed.
    QTest::newRow("missing type") << QString(R"([{"permission":true,"selected":true,"indexId":1}])") << qint64(0);
    // Both entries fit, so getting 5 and not 6 shows that the first in the list wins.
    QTest::newRow("first fitting of two")
        << QString(R"([{"type":"streaming","permission":true,"selected":true,"indexId":5},
                                                        {"type":"streaming","permission":true,"selected":true,"indexId":6}])")
        << qint64(5);
    QTest::newRow("no qualities") << QString("[]") << qint64(0);
}

void TestModelHome::playableQuality()
{
    QFETCH(QString, playModels);
    QFETCH(qint64, indexId);
    // Loaded anew for each row, so a list replaced in one row cannot reach the next.
    QJsonObject content = loadModelFixture("track_detail.json").value("content").toObject();
    // insert replaces the reply's own list under the same key. Keep the literals valid JSON: text
    // that does not parse becomes an empty array, which gives 0 just like an entry that was
    // rightly refused.
    if (playModels != QLatin1String("fixture"))
        content.insert("playModels", QJsonDocument::fromJson(playModels.toUtf8()).array());
    // The changed reply goes through the same mapping as a real one, so the row tests how the
    // fields are read as well as how the quality is chosen.
    const auto track = ModelMapping::modelWithJSON<TQStreamingMusicModel>(content);
    QVERIFY(track);
    const auto q = track->playableQuality();
    // No quality is compared as 0, so an entry that should be found needs an indexId other than 0.
    QCOMPARE(q ? q->indexId : 0, indexId);
}

// The class is declared in this source file, so its moc output has to be included here, after the
// declaration.
CW_TEST_MAIN(TestModelHome)
#include "tst_model_home.moc"
