// Song-list category groups (key by key, "sub") and the four search result pages.
#include "ModelFixture.h"
#include "TestHome.h"

#include "models/TQAlbumSearchModel.h"
#include "models/TQArtistSearchModel.h"
#include "models/TQSingleSearchModel.h"
#include "models/TQSongListSearchModel.h"
#include "models/TQSongParentCateModel.h"

#include <QApplication>
#include <QJsonArray>

// Turns two fixtures into category groups and search pages and probes single fields of the result.
// Categories are nested, a group holding its own list of sub-categories, while the search models
// are pages that hold their hits in content. The probes capture the result handles by value,
// because Qt Test finishes each _data function before it runs the rows. Sizes and null pointers
// are checked before any row is added, as the probes index and dereference freely.
class TestModelSearch : public QObject
{
    Q_OBJECT

private slots:
    void categories_data();
    void categories() { compareProbe(); }
    void searchPages_data();
    void searchPages() { compareProbe(); }
};

void TestModelSearch::categories_data()
{
    addProbeColumns();
    // A missing key or a wrong type along this chain gives an empty object or array, not an error.
    // The size check after the conversion is what catches a fixture of the wrong shape.
    const QJsonArray items = loadModelFixture("categories.json").value("content").toObject().value("items").toArray();
    const auto groups = TQSongParentCateModel::SongParentCateModelsWithDict(items);
    QCOMPARE(groups.size(), 5);
    auto P = [](auto f) { return FieldProbe(f); };
    // Folds two facts into one number: -1 means the group has no list, 0 that it has an empty one.
    // A plain size would have to dereference a list that may not be there.
    auto subCount = [](const TQSongParentCateModelPtr &g) {
        return g->cateSubModels ? g->cateSubModels->size() : qsizetype(-1);
    };

    // Groups keep the order of the array: the third entry in the fixture is the third group.
    QTest::newRow("groups in order") << P([=] { return fieldValue(groups[2]->name); }) << fieldValue(QString("No sub"));
    QTest::newRow("group fields by name")
        << P([=] { return fieldValue(groups[0]->icon); }) << fieldValue(QString("http://img/g1.png"));
    QTest::newRow("sub with two categories")
        << P([=] { return fieldValue(subCount(groups[0])); }) << fieldValue(qsizetype(2));
    QTest::newRow("categories in order") << P([=] { return fieldValue(groups[0]->cateSubModels->at(1)->name); })
                                         << fieldValue(QString("Happy"));
    // 3000000003 is more than a signed 32-bit number can hold, so categoryId needs all 64 bits
    // from reader to field.
    QTest::newRow("category 64-bit id") << P([=] { return fieldValue(groups[0]->cateSubModels->at(0)->categoryId); })
                                        << fieldValue(qint64(3000000003LL));
    QTest::newRow("category parent") << P([=] { return fieldValue(groups[0]->cateSubModels->at(0)->parent); })
                                     << fieldValue(qint64(1));
    // Text in the numeric parent field leaves its initial 0, and the category still takes its
    // place in the list.
    QTest::newRow("category text parent")
        << P([=] { return fieldValue(groups[0]->cateSubModels->at(1)->parent); }) << fieldValue(qint64(0));
    QTest::newRow("category null icon") << P([=] { return fieldValue(groups[0]->cateSubModels->at(1)->icon.isNull()); })
                                        << fieldValue(true);
    // An empty array under "sub" is an answer in itself and gives a list of size 0. The three rows
    // after it, where the key is missing, holds no array or is null, all give no list.
    QTest::newRow("empty sub gives an empty list")
        << P([=] { return fieldValue(subCount(groups[1])); }) << fieldValue(qsizetype(0));
    QTest::newRow("missing sub gives no list")
        << P([=] { return fieldValue(subCount(groups[2])); }) << fieldValue(qsizetype(-1));
    QTest::newRow("sub that is no array gives no list")
        << P([=] { return fieldValue(subCount(groups[3])); }) << fieldValue(qsizetype(-1));
    QTest::newRow("null sub gives no list")
        << P([=] { return fieldValue(subCount(groups[4])); }) << fieldValue(qsizetype(-1));
}

void TestModelSearch::searchPages_data()
{
    addProbeColumns();
    const QJsonObject content = loadModelFixture("search.json").value("content").toObject();
    // All four models receive the same content object, and each takes its own page from it.
    const auto albums = TQAlbumSearchModel::modelWithSearchContent(content);
    const auto tracks = TQSingleSearchModel::modelWithSearchContent(content);
    const auto lists = TQSongListSearchModel::modelWithSearchContent(content);
    const auto artists = TQArtistSearchModel::modelWithSearchContent(content);
    // artists is left out of this check because it is expected to be null. The other three are
    // dereferenced by the probes, so a null page has to stop the function here.
    QVERIFY(albums && tracks && lists);
    auto P = [](auto f) { return FieldProbe(f); };

    QTest::newRow("missing page key gives no page")
        << P([=] { return fieldValue(artists == nullptr); }) << fieldValue(true);
    // The three numbers differ, so a mix-up between number, totalPages and totalElements would
    // show.
    QTest::newRow("page numbers") << P([=] {
        return fieldValue(QList<qint64>{albums->number, albums->totalPages, albums->totalElements});
    }) << fieldValue(QList<qint64>{1, 2, 3});
    // The highlight markup stays in the text as received; whoever displays namelight has to deal
    // with the em tags.
    QTest::newRow("album hit highlight") << P([=] { return fieldValue(albums->content[0]->namelight); })
                                         << fieldValue(QString("<em>Blue</em> Album"));
    QTest::newRow("album hit 64-bit indexId")
        << P([=] { return fieldValue(albums->content[0]->indexId); }) << fieldValue(qint64(5000000005LL));
    // The reply's 1 becomes true here, while isfollow of a track hit, further down, keeps its 1 as
    // a number. The two flags have different field types.
    QTest::newRow("album hit PLUS from 1")
        << P([=] { return fieldValue(albums->content[0]->isPlus); }) << fieldValue(true);
    QTest::newRow("track hit 64-bit indexId")
        << P([=] { return fieldValue(tracks->content[0]->indexId); }) << fieldValue(qint64(6000000006LL));
    // The time is in milliseconds, so 1700000000123 needs 64 bits; it is neither divided down to
    // seconds nor rounded.
    QTest::newRow("track hit createTime in ms")
        << P([=] { return fieldValue(tracks->content[0]->createTime); }) << fieldValue(qint64(1700000000123LL));
    // duration is text such as "04:05", so it can't be used in arithmetic without parsing.
    QTest::newRow("track hit duration is text")
        << P([=] { return fieldValue(tracks->content[0]->duration); }) << fieldValue(QString("04:05"));
    QTest::newRow("track hit name_suggest")
        << P([=] { return fieldValue(tracks->content[0]->name_suggest); }) << fieldValue(QString("blue"));
    // size is held as a double, unlike the ids, which are 64-bit integers.
    QTest::newRow("track hit size number")
        << P([=] { return fieldValue(tracks->content[0]->size); }) << fieldValue(1234567.0);
    QTest::newRow("track hit isfollow number")
        << P([=] { return fieldValue(tracks->content[0]->isfollow); }) << fieldValue(qint64(1));
    QTest::newRow("track hit smallIcon") << P([=] { return fieldValue(tracks->content[0]->smallIcon); })
                                         << fieldValue(QString("http://img/ts.jpg"));
    QTest::newRow("song-list hit") << P([=] { return fieldValue(lists->content[0]->title); })
                                   << fieldValue(QString("Blue List"));
    QTest::newRow("song-list hit 64-bit indexId")
        << P([=] { return fieldValue(lists->content[0]->indexId); }) << fieldValue(qint64(7000000007LL));
    QTest::newRow("song-list hit num") << P([=] { return fieldValue(lists->content[0]->num); })
                                       << fieldValue(qint64(30));
}

CW_TEST_MAIN(TestModelSearch)
#include "tst_model_search.moc"
