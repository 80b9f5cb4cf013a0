// The album's panels that the page does not place (header panel, body panels, comment table),
// the floating header and the intro item.
#include "TestHome.h"

#include "album/TQAlbumCommentFrameModel.h"
#include "album/TQAlbumDetailIntroItem.h"
#include "album/TQAlbumInfoCell.h"
#include "album/TQSuspendView.h"
#include "album/idle/TQAlbumDetailBottom.h"
#include "album/idle/TQAlbumDetailCommentView.h"
#include "album/idle/TQAlbumDetailHeaderView.h"
#include "album/idle/TQAlbumDetailOtherView.h"
#include "album/idle/TQAlbumDetailSingleView.h"
#include "controls/TQButton.h"
#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/ViewLayer.h"
#include "player/TQPlayListInstance.h"
#include "player/nowplaying/TQAlbumDetailIntroView.h"

#include <QJsonArray>

namespace {
// Builds comment models from the JSON, then wraps them in frame models, whose cellH()
// commentTableRows later checks against the row heights.
QList<TQAlbumCommentFrameModelPtr> frames(const QJsonArray &items)
{
    return TQAlbumCommentFrameModel::albumCommentModelsWithModels(TQAlbumCommentModel::albumCommentModelsWithDict(
                                                                      items),
                                                                  888);
}

// Two discs, with two tracks and one, so a result of 2 means the first disc alone and 3 means the
// whole album. The LL suffix keeps the ids qint64 for QJsonValue; where long is 64 bits, a plain
// literal this large would be a long and the constructor call ambiguous.
TQStreamingAlbumDetailModelPtr album()
{
    return ModelMapping::modelWithJSON<TQStreamingAlbumDetailModel>(QJsonObject{
        {"name", "N"},
        {"artist", "A"},
        {"description", "D"},
        {"releaseTime", "2020"},
        {"cdList",
         QJsonArray{QJsonObject{{"musiclist", QJsonArray{QJsonObject{{"musicName", "t1"}, {"musicId", 3000000001LL}},
                                                         QJsonObject{{"musicName", "t2"}, {"musicId", 3000000002LL}}}}},
                    QJsonObject{
                        {"musiclist", QJsonArray{QJsonObject{{"musicName", "t3"}, {"musicId", 3000000003LL}}}}}}}});
}
} // namespace

// Builds each view directly, without a main window or an album page, and drives it through its own
// methods.
class TestAlbumViews : public QObject
{
    Q_OBJECT
private slots:
    void commentTableRows_data();
    void commentTableRows();
    void headerPanelStartsEmpty();
    void bottomFeedsItsPanels();
    void suspendViewPlaysAll();
    void introItemReplacesItsText();
};

void TestAlbumViews::commentTableRows_data()
{
    // The column's name and type must match the QFETCH in commentTableRows, which fails at run
    // time otherwise.
    QTest::addColumn<QJsonArray>("items");
    QTest::newRow("none") << QJsonArray{};
    QTest::newRow("three") << QJsonArray{QJsonObject{{"content", "a"}, {"nickName", "x"}},
                                         QJsonObject{{"content", "b"}},
                                         QJsonObject{{"content", "c"}, {"nickName", "z"}}};
}

// Row 0 is a fixed row 150 high, so comment n sits in row n + 1: three items give four rows, and
// none gives just row 0, with the loop never entered.
void TestAlbumViews::commentTableRows()
{
    QFETCH(QJsonArray, items);
    TQAlbumDetailCommentView view;
    const auto list = frames(items);
    view.setCommentFrameModels(list);
    QCOMPARE(view.numberOfRows(), int(items.size()) + 1);
    QCOMPARE(view.heightOfRow(0), 150);
    for (int row = 1; row < view.numberOfRows(); ++row) {
        // cellH() is cut to an int before the 40 is added, so the expected height drops any
        // fraction.
        QCOMPARE(view.heightOfRow(row), int(list.at(row - 1)->cellH()) + 40);
        auto *cell = qobject_cast<TQAlbumCommentCell *>(view.viewForRow(row));
        QCOMPARE(cell->postContent()->stringValue(), items.at(row - 1).toObject().value("content").toString());
        // No stand-in for a missing nick name.
        QCOMPARE(cell->name()->stringValue(), items.at(row - 1).toObject().value("nickName").toString());
    }
}

void TestAlbumViews::headerPanelStartsEmpty()
{
    TQAlbumDetailHeaderView header(QRect(0, 0, 900, 260));
    QCOMPARE(header.size(), QSize(900, 260));
    QCOMPARE(ViewLayer::backgroundColor(&header), QColor(Qt::red));
    QCOMPARE(header.albumName()->stringValue(), QString());
    QCOMPARE(header.buttons().size(), 4);
    QCOMPARE(header.buttons().at(3)->text(), QStringLiteral("批量管理"));
    header.buttons().at(0)->click(); // does nothing
    QCOMPARE(header.albumName()->stringValue(), QString());
}

void TestAlbumViews::bottomFeedsItsPanels()
{
    // The caller owns what the factory returns. The panels made below take it as their parent and
    // are deleted with it.
    std::unique_ptr<TQAlbumDetailBottom> bottom(TQAlbumDetailBottom::AlbumDetailBottom({"单曲", "简介"}));
    QCOMPARE(bottom->columns(), (QStringList{"单曲", "简介"}));
    bottom->setAlbumModel(album()); // no panels yet: nothing to feed
    // No views are set either, so an index past the end has to be harmless here.
    bottom->switchOptionalIndex(3);
    auto *single = new TQAlbumDetailSingleView(bottom.get());
    auto *intro = new TQAlbumDetailIntroView(bottom.get());
    auto *other = new TQAlbumDetailOtherView(bottom.get());
    auto *comments = new TQAlbumDetailCommentView(bottom.get());
    bottom->setPanels(single, intro, other, comments);
    bottom->setViews({single, intro});
    // Set again because the first call came before setPanels and could fill nothing.
    bottom->setAlbumModel(album());
    QCOMPARE(single->rowCount(), 2); // the first disc
    QCOMPARE(intro->introduction(), QStringLiteral("D"));
    QCOMPARE(other->rightNames().size(), 5);
    QCOMPARE(other->rowAt(1)->leftInfo()->stringValue(), QStringLiteral("发行时间:"));
    QCOMPARE(other->rowAt(1)->rightInfo()->stringValue(), QStringLiteral("2020"));
    // One comment plus the fixed first row makes the two rows checked next.
    bottom->setCommentFrameModels(frames({QJsonObject{{"content", "c"}}}));
    QCOMPARE(comments->numberOfRows(), 2);
    bottom->switchOptionalIndex(0);
    // Qt stacks sibling widgets in the order of their parent's children, so being last means the
    // chosen panel is on top. Index 0 is single, the first entry given to setViews.
    QCOMPARE(bottom->children().last(), static_cast<QObject *>(single));
}

void TestAlbumViews::suspendViewPlaysAll()
{
    // The play list is shared by the whole process, so it is emptied first; a failed check returns
    // early and would skip the clearing at the end.
    TQPlayListInstance::sharedInstance()->removeAllSongs();
    TQSuspendView view;
    view.tapButton(0); // no album: nothing to play
    QVERIFY(TQPlayListInstance::sharedInstance()->songsArr().isEmpty());
    // The tap selects the button even when there was nothing to play.
    QVERIFY(view.buttons().at(0)->isSelected());
    view.setAlbumModel(album());
    QCOMPARE(view.albumName()->stringValue(), QStringLiteral("N"));
    view.tapButton(0);
    // Both discs are queued in order, 2 + 1 tracks, which puts t3 from the second disc at index 2.
    QCOMPARE(TQPlayListInstance::sharedInstance()->songsArr().size(), 3);
    QCOMPARE(TQPlayListInstance::sharedInstance()->songsArr().at(2)->title, QStringLiteral("t3"));
    TQPlayListInstance::sharedInstance()->removeAllSongs();
}

// Setting the text twice shows that the second call overwrites the first rather than adding to it.
void TestAlbumViews::introItemReplacesItsText()
{
    TQAlbumDetailIntroItem item;
    QCOMPARE(item.introString(), QString());
    item.setIntroString(QStringLiteral("first"));
    item.setIntroString(QStringLiteral("second"));
    QCOMPARE(item.introString(), QStringLiteral("second"));
}

CW_TEST_MAIN(TestAlbumViews)
#include "tst_albumviews.moc"
