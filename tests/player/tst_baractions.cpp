// The player bar's buttons driven through the real controller against the local service.
#include "HomeEndpoints.h"
#include "LocalService.h"
#include "NetworkWatch.h"
#include "RenderedText.h"
#include "ServiceContext.h"
#include "TestHome.h"
#include "controls/TQButton.h"
#include "controls/TQPageRoutes.h"
#include "foundation/NSWindow.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQBubbleVC.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQLineTextField.h"
#include "foundation/TQPopoverManager.h"
#include "foundation/TQUserManager.h"
#include "foundation/TQWindowMetrics.h"
#include "helper_AudioFixtures.h"
#include "helper_AudioTestFiles.h"
#include "helper_BarStates.h"
#include "helper_LocalPlayback.h"
#include "models/TQSongMenuModel.h"
#include "net/TQHttpTool.h"
#include "platform/ImageLoader.h"
#include "platform/NSImage.h"
#include "platform/NSNotificationCenter.h"
#include "platform/TQAlertPresenter.h"
#include "platform/audio/AudioDevice.h"
#include "player/TQPlayListAppearDelegate.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlayerVC.h"
#include "player/bar/TQPlayerBarView.h"
#include "player/bar/TQSongSlider.h"
#include "player/nowplaying/TQSingleDetailView.h"
#include "slices/SliceServer.h"

#include <QApplication>
#include <QBuffer>
#include <QEnterEvent>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <memory>

Q_DECLARE_METATYPE(ServiceFault)

namespace {
enum class Cover { FromService, FromFile, Placeholder };
}
Q_DECLARE_METATYPE(Cover)

namespace {
const char *kUser = "u-bar";
const qint64 kAria = 3000000001;      // album 5000000001, two streaming qualities
const qint64 kVariatio1 = 3000000002; // album 5000000001
const qint64 kBlueTrain = 3000000021; // album 5000000003
const qint64 kBlueTrainAlbum = 5000000003;
const qint64 kMomentsNotice = 3000000022; // stream 700022, played by no other case

struct FakeWindow : TQPlayListAppearDelegate
{
    int shown = 0;
    void showPlayList() override { ++shown; }
};

QImage solid(const QColor &colour)
{
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QByteArray solidPng(const QColor &colour)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    solid(colour).save(&buffer, "PNG");
    return bytes;
}

TQLocalMusicModelPtr localEntry(const QString &path, const QString &title, const QByteArray &picture = {})
{
    auto e = std::make_shared<TQLocalMusicModel>();
    e->title = title;
    e->url = QUrl::fromLocalFile(path).toString();
    e->image = picture;
    return e;
}

// The cover as the bar draws it.
QImage drawnCover(TQPlayerBarView *bar)
{
    return bar->albumIconBtn()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// True when `drawn` shows `expected` (scaled to it) at a few places inside.
bool shows(const QImage &drawn, const QImage &expected)
{
    const QImage want = expected.scaled(drawn.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_RGB32);
    for (const QPointF f : {QPointF(0.5, 0.5), QPointF(0.25, 0.25), QPointF(0.75, 0.3), QPointF(0.3, 0.8)}) {
        const QPoint at(int(f.x() * drawn.width()), int(f.y() * drawn.height()));
        const QColor a = drawn.pixelColor(at), b = want.pixelColor(at);
        if (qAbs(a.red() - b.red()) > 12 || qAbs(a.green() - b.green()) > 12 || qAbs(a.blue() - b.blue()) > 12)
            return false;
    }
    return true;
}

TQStreamingplayModelsModelPtr quality(const QString &type, const QString &bitrate, qint64 musicId, qint64 indexId,
                                      bool selected)
{
    auto q = std::make_shared<TQStreamingplayModelsModel>();
    q->type = type;
    q->format = QStringLiteral("FLAC");
    q->bitrate = bitrate;
    q->musicId = musicId;
    q->indexId = indexId;
    q->permission = true;
    q->selected = selected;
    return q;
}
} // namespace

class TestBarActions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void heartRoundTrip();
    void heartRefused_data();
    void heartRefused();
    void heartWhileLoggedOut();
    void heartAndOptionsDisabledForLocalFile();

    void qualityPopoverRows_data();
    void qualityPopoverRows();
    void qualityPickPlaysThatQuality();

    void addToSongListActsOnTrackNowPlaying_data();
    void addToSongListActsOnTrackNowPlaying();
    void serviceTextsShowAsPlainText_data();
    void serviceTextsShowAsPlainText();
    void viewAlbumActsOnTrackNowPlaying();
    void optionsMenuWithoutSongLists();
    void upgradeMembership();

    void playButton();
    void playButtonAfterTheQueueEnded();
    void unknownLengthFlac_data();
    void unknownLengthFlac();
    void coverShowsWhatPlays_data();
    void coverShowsWhatPlays();
    void localFilesFollowInOneOutput();
    void shortLocalFilesFollowInOrder_data();
    void shortLocalFilesFollowInOrder();
    void queueButtonTellsTheWindow();
    void titleWidthFollowsInfoNotification();
    void overlayOnSingleDetailAgain();

private:
    // Stops what plays and starts `entry` as the only queue entry by a click on the play button.
    void startByPlayButton(const TQLocalMusicModelPtr &entry);
    // Plays a catalogue track by id (as a quality pick or search result does) and waits for its details.
    void loadTrack(qint64 musicId, const QString &name);
    QList<ServiceRequest> requests(const QString &endpoint) const { return service.requests(endpoint); }
    bool followed(qint64 musicId)
    {
        bool on = false;
        service.withContext([&](ServiceContext &ctx) {
            on = ctx.state.user(QString::fromLatin1(kUser), ctx.catalogue).followedMusic.contains(musicId);
        });
        return on;
    }
    // The user's lists at the service, and the bar's copy of them as the service's list reply
    // gives it (ids in the service's current form).
    void setSongLists(const QList<QPair<qint64, QString>> &lists);

    LocalService service;
    SliceServer slices{nullptr};
    std::unique_ptr<TQPlayerVC> vc;
    TQPlayerBarView *bar = nullptr;
    QStringList alerts;
    QList<TQSongMenuModelPtr> songLists;
    QList<qint64> openedAlbums;
    int memberWindows = 0;
    std::unique_ptr<cwtest::NetworkWatch> caseRequests; // what the running case sent
};

void TestBarActions::initTestCase()
{
    // At the real pace, so a started track is still playing while the play button is pressed.
    QVERIFY(localplayback::start(service, slices, cwaudio::NullAudioQueue::Clock::RealTime));
    TQAlertPresenter::setTestHook([this](TQAlertPresenter *a) {
        alerts << a->messageText();
        a->buttons().first()->click();
    });
    vc = std::make_unique<TQPlayerVC>();
    TQPageRoutes &routes = TQPageRoutes::shared();
    routes.userSongLists = [this] { return songLists; };
    routes.memberWindow = [this] { ++memberWindows; };
    routes.albumPage = [this](qint64 albumId) {
        openedAlbums << albumId;
        return std::make_shared<NSViewController>();
    };
    bar = vc->view(1192);
    bar->show();
    QVERIFY(QTest::qWaitForWindowExposed(bar));
}

void TestBarActions::init()
{
    TQUserManager::shared()->saveUserInfo(QJsonObject{{"coraWaveId", kUser}, {"userName", "tester"}});
    service.resetState();
    service.clearRequests();
    service.clearFaults();
    slices.clearFaults();
    alerts.clear();
    songLists.clear();
    openedAlbums.clear();
    memberWindows = 0;
    caseRequests = std::make_unique<cwtest::NetworkWatch>();
}

void TestBarActions::cleanup()
{
    TQPopoverManager::shared()->hidePopover();
    if (vc->popupMenu())
        vc->popupMenu()->close();
    vc->stopPlayNow();
    QTRY_VERIFY(vc->player()->status() == TQPlayerStatusStopped);
    // A case may end before the service has seen what it asked for (a track put in the bar asks
    // for its slices at once): the next case's count of requests must not start with them.
    QVERIFY(caseRequests->waitAllDelivered());
    caseRequests.reset();
}

void TestBarActions::loadTrack(qint64 musicId, const QString &name)
{
    const TQStreamingMusicModelPtr before = vc->musicModel();
    vc->playMusicWithMusicId(musicId);
    QTRY_VERIFY(vc->musicModel() != before);
    QCOMPARE(vc->musicModel()->musicName, name);
    QCOMPARE(bar->songNameTF()->stringValue(), name);
}

void TestBarActions::setSongLists(const QList<QPair<qint64, QString>> &lists)
{
    service.withContext([&](ServiceContext &ctx) {
        ServiceUser &u = ctx.state.user(QString::fromLatin1(kUser), ctx.catalogue);
        u.playlists.clear();
        for (const auto &l : lists)
            u.playlists.append(OwnPlaylist{l.first, l.second, {}});
    });
    songLists.clear();
    bool fetched = false;
    TQHttpTool::request_findUserPlaylist(
        [&](const QJsonObject &reply) {
            songLists = TQSongMenuModel::SongMenuModelsWithDict(
                reply.value("content").toObject().value("list").toArray());
            fetched = true;
        },
        [&](const HTTPError &) { fetched = true; });
    QTRY_VERIFY(fetched);
    QCOMPARE(songLists.size(), lists.size());
}

void TestBarActions::heartRoundTrip()
{
    loadTrack(kVariatio1, QStringLiteral("Variatio 1"));
    QVERIFY(!followed(kVariatio1));
    TQButton *heart = bar->favouriteBtn();
    QVERIFY(heart->isEnabled());

    QTest::mouseClick(heart, Qt::LeftButton);
    // Filled at once, before the service answers.
    QVERIFY(heart->selected());
    QCOMPARE(heart->shownImageName(), QStringLiteral("icn_player_heart_on_normal"));
    QCOMPARE(heart->hoverImageName(), QStringLiteral("icn_player_heart_on_hover"));
    QTRY_COMPARE(requests("streaming/music/follow").size(), 1);
    const QJsonObject asked = requests("streaming/music/follow").first().content();
    QCOMPARE(asked.value("musicId").toVariant().toLongLong(), kVariatio1);
    QCOMPARE(asked.value("isFollow").toBool(), true);
    QTRY_VERIFY(followed(kVariatio1));

    QTest::mouseClick(heart, Qt::LeftButton);
    QVERIFY(!heart->selected());
    QCOMPARE(heart->shownImageName(), QStringLiteral("icn_player_heart_off_normal"));
    QTRY_COMPARE(requests("streaming/music/follow").size(), 2);
    QCOMPARE(requests("streaming/music/follow").last().content().value("isFollow").toBool(), false);
    QTRY_VERIFY(!followed(kVariatio1));
    QVERIFY(!heart->selected());
}

void TestBarActions::heartRefused_data()
{
    QTest::addColumn<ServiceFault>("fault");
    QTest::newRow("code other than 1") << ServiceFault::code(QStringLiteral("0"));
    QTest::newRow("server error") << ServiceFault::status(500);
    QTest::newRow("connection dropped") << ServiceFault::dropConnection();
}

void TestBarActions::heartRefused()
{
    QFETCH(ServiceFault, fault);
    loadTrack(kVariatio1, QStringLiteral("Variatio 1"));
    service.setFault(QStringLiteral("streaming/music/follow"), fault);
    TQButton *heart = bar->favouriteBtn();
    QVERIFY(!heart->selected());
    QTest::mouseClick(heart, Qt::LeftButton);
    QVERIFY(heart->selected());
    QTRY_VERIFY(!requests("streaming/music/follow").isEmpty());
    QTRY_VERIFY(!heart->selected());
    QCOMPARE(heart->shownImageName(), QStringLiteral("icn_player_heart_off_normal"));
}

void TestBarActions::heartWhileLoggedOut()
{
    loadTrack(kVariatio1, QStringLiteral("Variatio 1"));
    TQUserManager::shared()->saveUserInfo(QJsonObject{});
    cwtest::NetworkWatch net;
    QTest::mouseClick(bar->favouriteBtn(), Qt::LeftButton);
    QCOMPARE(alerts, QStringList{QStringLiteral("请登录")});
    QVERIFY(!bar->favouriteBtn()->selected());
    QCOMPARE(net.sent("streaming/music/follow"), 0);
}

void TestBarActions::heartAndOptionsDisabledForLocalFile()
{
    const fixtures::Files &f = fixtures::files();
    QVERIFY(!f.dir.isEmpty());
    auto e = std::make_shared<TQLocalMusicModel>();
    e->title = QStringLiteral("local");
    e->url = QUrl::fromLocalFile(f.flacLong).toString();
    vc->changeUIByLocalMusicModel(e);
    QVERIFY(!bar->favouriteBtn()->isEnabled());
    QCOMPARE(bar->favouriteBtn()->shownImageName(), QStringLiteral("icn_player_heart_off_hint"));
    QVERIFY(!bar->infoBtn()->isEnabled());
    QCOMPARE(bar->infoBtn()->shownImageName(), QStringLiteral("icn_player_option_hint"));
    QTest::mouseClick(bar->favouriteBtn(), Qt::LeftButton);
    QVERIFY(alerts.isEmpty());

    loadTrack(kVariatio1, QStringLiteral("Variatio 1"));
    QVERIFY(bar->favouriteBtn()->isEnabled());
    QCOMPARE(bar->favouriteBtn()->shownImageName(), QStringLiteral("icn_player_heart_off_normal"));
    QVERIFY(bar->infoBtn()->isEnabled());
    QCOMPARE(bar->infoBtn()->shownImageName(), QStringLiteral("icn_player_option_normal"));
}

void TestBarActions::qualityPopoverRows_data()
{
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("fromArrow");
    QTest::newRow("one streaming") << QStringList{"streaming"} << QStringList{"FLAC|b0"} << false;
    QTest::newRow("streaming only listed")
        << QStringList{"streaming", "download", "streaming"} << QStringList{"FLAC|b0", "FLAC|b2"} << false;
    QTest::newRow("by the arrow") << QStringList{"download", "streaming", "streaming"}
                                  << QStringList{"FLAC|b1", "FLAC|b2"} << true;
}

void TestBarActions::qualityPopoverRows()
{
    QFETCH(QStringList, types);
    QFETCH(QStringList, rows);
    QFETCH(bool, fromArrow);
    // A track put in the bar the way the search results page does.
    auto d = std::make_shared<TQStreamingMusicModel>();
    d->musicName = QStringLiteral("qualities");
    for (int i = 0; i < types.size(); ++i)
        d->playModels << quality(types.at(i), QStringLiteral("b%1").arg(i), kAria, 700001, i == 0);
    vc->kwLoadData(d);

    if (fromArrow)
        QTest::mouseClick(bar->songTypeBtn(), Qt::LeftButton);
    else
        QTest::mouseClick(bar->songTypeLabel(), Qt::LeftButton);
    const NSPopoverPtr p = TQPopoverManager::shared()->popover();
    QVERIFY(p && p->isShown());
    auto *list = dynamic_cast<TQBubbleVC *>(p->contentViewController().get());
    QVERIFY(list);
    QCOMPARE(list->list(), rows);
    QCOMPARE(list->view()->size(), QSize(190, 32 * int(rows.size())));
    QCOMPARE(list->selectedIndex(), int(vc->currentFilterIndex()));
    QVERIFY(list->isHighLight());
}

void TestBarActions::qualityPickPlaysThatQuality()
{
    auto d = std::make_shared<TQStreamingMusicModel>();
    d->musicName = QStringLiteral("two qualities");
    d->playModels << quality(QStringLiteral("streaming"), QStringLiteral("24bit/96kHz"), kAria, 700001, true)
                  << quality(QStringLiteral("download"), QStringLiteral("DSD64"), kBlueTrain, 700021, false)
                  << quality(QStringLiteral("streaming"), QStringLiteral("16bit/44.1kHz"), kVariatio1, 700003, false);
    vc->kwLoadData(d);
    QTRY_COMPARE(requests("streaming/play/get_segment_index").size(), 1);
    service.clearRequests();

    QTest::mouseClick(bar->songTypeLabel(), Qt::LeftButton);
    auto *list = dynamic_cast<TQBubbleVC *>(TQPopoverManager::shared()->popover()->contentViewController().get());
    QVERIFY(list);
    QCOMPARE(list->list(), (QStringList{"FLAC|24bit/96kHz", "FLAC|16bit/44.1kHz"}));
    // The second listed row is the third entry: its own track id is fetched and played.
    QWidget *row = list->bubbleView()->bubbleView()->viewAtRow(1);
    QVERIFY(row);
    QTest::mouseClick(row, Qt::LeftButton);
    QCOMPARE(vc->currentFilterIndex(), 1);
    QCOMPARE(bar->songTypeLabel()->stringValue(), QStringLiteral("FLAC|16bit/44.1kHz"));
    QTRY_COMPARE(requests("streaming/music/get_detail").size(), 1);
    QCOMPARE(requests("streaming/music/get_detail").first().content().value("musicId").toVariant().toLongLong(),
             kVariatio1);
    QTRY_VERIFY(vc->musicModel() && vc->musicModel()->musicName == QStringLiteral("Variatio 1"));

    // The mark stays on the last chosen place.
    QTest::mouseClick(bar->songTypeLabel(), Qt::LeftButton);
    list = dynamic_cast<TQBubbleVC *>(TQPopoverManager::shared()->popover()->contentViewController().get());
    QVERIFY(list);
    QCOMPARE(list->selectedIndex(), 1);
}

void TestBarActions::addToSongListActsOnTrackNowPlaying_data()
{
    QTest::addColumn<ServiceFault>("fault");
    QTest::addColumn<bool>("added");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("idForm"); // how the service gives and takes list ids
    using F = ServiceUserState::PlaylistIdForm;
    QTest::newRow("added") << ServiceFault() << true << QStringLiteral("已添加到歌单") << int(F::DecimalText);
    QTest::newRow("added, number ids") << ServiceFault() << true << QStringLiteral("已添加到歌单") << int(F::Number);
    QTest::newRow("added, non-decimal ids")
        << ServiceFault() << true << QStringLiteral("已添加到歌单") << int(F::PrefixedText);
    QTest::newRow("refused") << ServiceFault::code(QStringLiteral("0")) << false << QStringLiteral("添加到歌单失败")
                             << int(F::DecimalText);
    QTest::newRow("failed") << ServiceFault::status(500) << false << QStringLiteral("添加到歌单失败")
                            << int(F::DecimalText);
}

void TestBarActions::addToSongListActsOnTrackNowPlaying()
{
    QFETCH(ServiceFault, fault);
    QFETCH(bool, added);
    QFETCH(QString, message);
    QFETCH(int, idForm);
    service.withContext(
        [idForm](ServiceContext &ctx) { ctx.state.setPlaylistIdForm(ServiceUserState::PlaylistIdForm(idForm)); });
    setSongLists({{9001, QStringLiteral("通勤")}, {9002, QStringLiteral("夜读")}});

    // The queue entry is one track; then another is played without touching the queue.
    auto entry = std::make_shared<TQLocalMusicModel>();
    entry->musicId = kAria;
    entry->albumId = 5000000001;
    vc->playLocalMusic(entry);
    QTRY_VERIFY(vc->musicModel() && vc->musicModel()->musicName == QStringLiteral("Aria"));
    loadTrack(kBlueTrain, QStringLiteral("Blue Train"));
    QCOMPARE(vc->localMusicModel(), entry);

    service.clearRequests();
    if (!fault.resultCode.isEmpty() || fault.httpStatus)
        service.setFault(QStringLiteral("streaming/play/saveUserPlaylist"), fault);
    QTest::mouseClick(bar->infoBtn(), Qt::LeftButton);
    QMenu *menu = vc->popupMenu();
    QVERIFY(menu && menu->isVisible());
    const QList<QAction *> items = menu->actions();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items.at(0)->text(), QStringLiteral("升级会员"));
    QCOMPARE(items.at(1)->text(), QStringLiteral("加入歌单"));
    QCOMPARE(items.at(1)->menu(), vc->songMenuNames());
    QCOMPARE(items.at(2)->text(), QStringLiteral("查看专辑"));
    const QList<QAction *> lists = vc->songMenuNames()->actions();
    QCOMPARE(lists.size(), 2);
    QCOMPARE(lists.at(1)->text(), QStringLiteral("夜读"));

    QSignalSpy told(vc.get(), &TQPlayerVC::messageShown);
    lists.at(1)->trigger();
    QTRY_COMPARE(told.size(), 1);
    QCOMPARE(told.first().first().toString(), message);
    const QList<ServiceRequest> asked = requests("streaming/play/saveUserPlaylist");
    QCOMPARE(asked.size(), 1);
    // The id goes back as a number, as the service gave it or as its decimal text; an id that
    // is no number goes back as 0, which the service takes for a new list of that name.
    const bool decimal = idForm != int(ServiceUserState::PlaylistIdForm::PrefixedText);
    QCOMPARE(asked.first().content().value("playlistId"), QJsonValue(qint64(decimal ? 9002 : 0)));
    QCOMPARE(asked.first().content().value("name").toString(), QStringLiteral("夜读"));
    QCOMPARE(asked.first().content().value("musicIds").toString(), QString::number(kBlueTrain));
    if (!added)
        return;
    bool inList = false;
    service.withContext([&](ServiceContext &ctx) {
        for (const OwnPlaylist &p : ctx.state.user(QString::fromLatin1(kUser), ctx.catalogue).playlists)
            if (decimal ? p.playlistId == 9002 : p.playlistId != 9002 && p.name == QStringLiteral("夜读"))
                inList = p.musicIds.contains(kBlueTrain);
    });
    QVERIFY(inList);
    service.withContext(
        [](ServiceContext &ctx) { ctx.state.setPlaylistIdForm(ServiceUserState::PlaylistIdForm::DecimalText); });
}

using cwtest::rendered;

void TestBarActions::serviceTextsShowAsPlainText_data()
{
    QTest::addColumn<QString>("title");
    QTest::newRow("image markup") << QStringLiteral("<img src=file:///etc/passwd>");
    QTest::newRow("bold markup") << QStringLiteral("<b>x</b>");
    QTest::newRow("link markup") << QStringLiteral("<a href=\"http://127.0.0.1/\">点我</a>");
    QTest::newRow("ampersands") << QStringLiteral("R&B & Soul");
    QTest::newRow("entity") << QStringLiteral("Tom &amp; Jerry");
    QTest::newRow("plain") << QStringLiteral("夜读");
}

void TestBarActions::serviceTextsShowAsPlainText()
{
    QFETCH(QString, title);
    // The title field and its tooltip.
    TQLineTextField *field = bar->songNameTF();
    field->setStringValue(title);
    QCOMPARE(rendered(field->QLabel::text(), field->textFormat()), title);
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(field, &enter);
    QCOMPARE(rendered(field->QLabel::text(), field->textFormat()), title);
    QCOMPARE(rendered(field->toolTip()), title);
    QVERIFY(!field->toolTip().contains(QLatin1String("<img")));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(field, &leave);

    // A song list of that name in the options menu's "加入歌单".
    setSongLists({{9101, title}});
    QTest::mouseClick(bar->infoBtn(), Qt::LeftButton);
    QMenu *menu = vc->popupMenu();
    QVERIFY(menu && menu->isVisible());
    const QList<QAction *> lists = vc->songMenuNames()->actions();
    QCOMPARE(lists.size(), 1);
    QCOMPARE(lists.first()->iconText(), title); // the text as the menu shows it, mnemonics taken out
    menu->hide();
}

void TestBarActions::viewAlbumActsOnTrackNowPlaying()
{
    auto entry = std::make_shared<TQLocalMusicModel>();
    entry->musicId = kAria;
    entry->albumId = 5000000001;
    vc->playLocalMusic(entry);
    QTRY_VERIFY(vc->musicModel() && vc->musicModel()->musicName == QStringLiteral("Aria"));
    loadTrack(kBlueTrain, QStringLiteral("Blue Train"));

    const int before = int(TQInterfaceSkipManager::shared()->upVcs().size());
    QTest::mouseClick(bar->infoBtn(), Qt::LeftButton);
    QVERIFY(vc->popupMenu());
    vc->popupMenu()->actions().at(2)->trigger();
    QCOMPARE(openedAlbums, QList<qint64>{kBlueTrainAlbum});
    QCOMPARE(int(TQInterfaceSkipManager::shared()->upVcs().size()), before + 1);
    TQInterfaceSkipManager::shared()->removeAboverVC();

    // Details without an album: the user is told, nothing opens.
    auto d = std::make_shared<TQStreamingMusicModel>();
    d->musicName = QStringLiteral("no album");
    vc->kwLoadData(d);
    QSignalSpy told(vc.get(), &TQPlayerVC::messageShown);
    vc->menuOperation(2);
    QCOMPARE(openedAlbums.size(), 1);
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.first().first().toString(), QStringLiteral("暂无专辑信息"));
}

void TestBarActions::optionsMenuWithoutSongLists()
{
    // Before any streamed track "查看专辑" does nothing.
    TQPlayerVC fresh;
    fresh.view(1192);
    fresh.menuOperation(2);
    QVERIFY(openedAlbums.isEmpty());

    fresh.infoList();
    QVERIFY(fresh.popupMenu());
    QCOMPARE(fresh.popupMenu()->actions().size(), 3);
    QCOMPARE(fresh.popupMenu()->actions().at(1)->menu(), fresh.songMenuNames());
    QVERIFY(fresh.songMenuNames()->actions().isEmpty());
    fresh.popupMenu()->close();

    // Rebuilt at every opening: lists fetched meanwhile appear.
    setSongLists({{9003, QStringLiteral("新歌单")}});
    fresh.infoList();
    QCOMPARE(fresh.songMenuNames()->actions().size(), 1);
    fresh.popupMenu()->close();
}

void TestBarActions::upgradeMembership()
{
    vc->menuOperation(0);
    QCOMPARE(memberWindows, 1);
    QVERIFY(alerts.isEmpty());
    TQUserManager::shared()->saveUserInfo(QJsonObject{});
    vc->menuOperation(0);
    QCOMPARE(memberWindows, 1);
    QCOMPARE(alerts, QStringList{QStringLiteral("请登录")});
}

void TestBarActions::playButton()
{
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    queue->removeAllSongs();
    // Stopped with nothing queued: nothing.
    {
        cwtest::NetworkWatch net;
        QTest::mouseClick(bar->playBtn(), Qt::LeftButton);
        QCOMPARE(net.sent("streaming/music/get_detail"), 0);
        QCOMPARE(net.sent("streaming/play/get_segment_index"), 0);
    }

    // Stopped with a current entry: that entry starts; pressing again pauses, then resumes.
    auto entry = std::make_shared<TQLocalMusicModel>();
    entry->musicId = kMomentsNotice;
    queue->addSongs({entry}, 0, false);
    QTest::mouseClick(bar->playBtn(), Qt::LeftButton);
    QCOMPARE(vc->localMusicModel(), entry);
    QTRY_COMPARE(requests("streaming/music/get_detail").size(), 1);
    QTRY_COMPARE(vc->player()->status(), quint64(TQPlayerStatusPlaying));
    QTest::mouseClick(bar->playBtn(), Qt::LeftButton);
    QTRY_COMPARE(vc->player()->status(), quint64(TQPlayerStatusPaused));
    QTRY_COMPARE(bar->playBtn()->shownImageName(), QStringLiteral("icn_player_play_normal"));
    QTest::mouseClick(bar->playBtn(), Qt::LeftButton);
    QTRY_COMPARE(vc->player()->status(), quint64(TQPlayerStatusPlaying));
    QTRY_COMPARE(bar->playBtn()->shownImageName(), QStringLiteral("icn_player_pause_normal"));
    queue->removeAllSongs();
}

void TestBarActions::startByPlayButton(const TQLocalMusicModelPtr &entry)
{
    vc->stopPlayNow();
    QTRY_COMPARE(vc->player()->status(), quint64(TQPlayerStatusStopped));
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    queue->removeAllSongs();
    queue->addSongs({entry}, 0, false);
    QTest::mouseClick(bar->playBtn(), Qt::LeftButton);
    QCOMPARE(vc->localMusicModel(), entry);
}

// A disc played to its end, the seek bar under the pointer and clicked: the first press of
// the play button plays the current entry (after the end, the queue names the first one), from
// its start.
void TestBarActions::playButtonAfterTheQueueEnded()
{
    QTemporaryDir dir;
    QList<TQLocalMusicModelPtr> disc;
    for (int i = 0; i < 2; ++i) {
        fixtures::Spec spec;
        spec.frames = 44100 * 3 / 2;
        spec.signal = fixtures::counter();
        const QString path = dir.filePath(QStringLiteral("%1.flac").arg(i));
        QVERIFY(fixtures::writeAudio(path, spec));
        disc << localEntry(path, QStringLiteral("track %1").arg(i + 1));
    }
    QXAudioEngine *engine = vc->player();
    QSignalSpy ended(engine, &QXAudioEngine::trackEnded);
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    queue->addSongs(disc, 0, true);
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 15000);
    QTRY_COMPARE(engine->status(), quint64(TQPlayerStatusStopped));
    QTRY_COMPARE(bar->playBtn()->shownImageName(), QStringLiteral("icn_player_play_normal"));
    QCOMPARE(vc->localMusicModel(), disc.last());

    TQSongSlider *slider = bar->songSlider();
    const QPoint on(slider->width() * 6 / 10, slider->height() / 2);
    QTest::mouseMove(slider, on);
    QTRY_VERIFY(slider->popover()->isShown());
    // Shown, the tooltip holds no pointer: under X a popup takes every press until one closes
    // it, and that press (on the play button, typically) is lost.
    QVERIFY(!QApplication::activePopupWidget());
    QTest::mouseClick(slider, Qt::LeftButton, {}, on);
    // On the way to the play button the time tooltip goes, and holds on to nothing.
    QTest::mouseMove(bar->playBtn());
    QTRY_VERIFY(!slider->popover()->isShown());
    QVERIFY(!QApplication::activePopupWidget());

    QTest::mouseClick(bar->playBtn(), Qt::LeftButton);
    QTRY_COMPARE(engine->status(), quint64(TQPlayerStatusPlaying));
    QCOMPARE(vc->localMusicModel(), disc.first());
    QVERIFY2(engine->progress() < 0.5 * engine->duration(),
             qPrintable(QStringLiteral("starts at %1 s").arg(engine->progress())));
    vc->stopPlayNow();
    queue->removeAllSongs();
}

// A FLAC file whose stream information gives 0 samples ("unknown"), as an encoder writing to a
// pipe leaves it: its length is found from the stream, or, with bytes after its last frame, not
// at all. Either way the clock counts what is heard; a click seeks only where there is a length.
void TestBarActions::unknownLengthFlac_data()
{
    QTest::addColumn<QByteArray>("trailer");
    QTest::addColumn<QString>("length");
    QTest::newRow("length from the last frame") << QByteArray() << QStringLiteral("00:08");
    QTest::newRow("no length to be found") << QByteArray("not a frame ").repeated(40) << QStringLiteral("00:00");
}

void TestBarActions::unknownLengthFlac()
{
    QFETCH(QByteArray, trailer);
    QFETCH(QString, length);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stream.flac"));
    fixtures::Spec spec;
    spec.frames = 8 * 44100;
    spec.signal = fixtures::sweep(spec.frames, 44100);
    QVERIFY(fixtures::writeAudio(path, spec));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // STREAMINFO follows "fLaC" and its block header; its 36 bits of total samples end it at 18.
    QVERIFY(bytes.startsWith("fLaC") && (bytes.at(4) & 0x7f) == 0);
    bytes[21] = char(bytes.at(21) & 0xf0);
    bytes.replace(22, 4, QByteArray(4, '\0'));
    bytes += trailer;
    QVERIFY(f.seek(0) && f.write(bytes) == bytes.size());
    f.close();

    QXAudioEngine *engine = vc->player();
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    const TQLocalMusicModelPtr entry = localEntry(path, QStringLiteral("stream"));
    queue->addSongs({entry}, 0, true);
    QTRY_COMPARE(vc->bar().songName, QStringLiteral("stream"));
    QTRY_VERIFY_WITH_TIMEOUT(engine->progress() >= 1.0, 10000);
    QTRY_COMPARE(vc->bar().durationTime, length);
    TQSongSlider *slider = bar->songSlider();
    const double before = engine->progress();
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, slider->height() / 2));
    if (length == QLatin1String("00:00")) {
        // Nothing moves: the line stays at the start and the time goes on from where it was.
        QVERIFY2(engine->progress() >= before, qPrintable(QString::number(engine->progress())));
        QCOMPARE(slider->floatValue(), 0.0f);
        QTRY_VERIFY(engine->progress() >= before + 0.5);
        QVERIFY(vc->bar().currentTime != QLatin1String("00:00"));
        QCOMPARE(slider->floatValue(), 0.0f);
    } else {
        // The middle of 8 s: the time goes on from 4 s.
        QTRY_VERIFY(engine->progress() >= 4.0 && engine->progress() < 6.0);
        QTRY_VERIFY(vc->bar().currentTime >= QLatin1String("00:04"));
        QTRY_VERIFY(vc->bar().sliderValue >= 0.5f);
    }
    vc->stopPlayNow();
    queue->removeAllSongs();
}

void TestBarActions::coverShowsWhatPlays_data()
{
    QTest::addColumn<bool>("streamed");
    QTest::addColumn<qint64>("musicId");
    QTest::addColumn<QColor>("picture");       // a local entry's cover bytes (invalid: none)
    QTest::addColumn<QColor>("filePicture");   // the picture in the local file (invalid: none)
    QTest::addColumn<QString>("refusedImage"); // a picture the service refuses
    QTest::addColumn<Cover>("expected");
    QTest::newRow("streamed track: its cover from the service")
        << true << kBlueTrain << QColor() << QColor() << QString() << Cover::FromService;
    QTest::newRow("streamed track whose cover is refused: the placeholder")
        << true << qint64(3000000012) << QColor() << QColor() << QStringLiteral("img/album-5000000002.jpg")
        << Cover::Placeholder;
    QTest::newRow("local file with a picture")
        << false << qint64(0) << QColor(200, 30, 40) << QColor() << QString() << Cover::FromFile;
    // A track of the library's lists carries no cover bytes: the file has them.
    QTest::newRow("local entry without cover bytes: the file's own picture")
        << false << qint64(0) << QColor() << QColor(40, 60, 200) << QString() << Cover::FromFile;
    QTest::newRow("local file without a picture: the placeholder")
        << false << qint64(0) << QColor() << QColor() << QString() << Cover::Placeholder;
}

// Whatever the bar showed before, it draws the cover of the track now started, or the
// placeholder when there is none.
void TestBarActions::coverShowsWhatPlays()
{
    QFETCH(bool, streamed);
    QFETCH(qint64, musicId);
    QFETCH(QColor, picture);
    QFETCH(QColor, filePicture);
    QFETCH(QString, refusedImage);
    QFETCH(Cover, expected);
    const fixtures::Files &f = fixtures::files();
    QVERIFY(!f.dir.isEmpty());
    QImage placeholder(72, 72, QImage::Format_RGB32);
    {
        QPainter p(&placeholder);
        p.drawPixmap(placeholder.rect(), NSImage::imageNamed(QStringLiteral("music-default")));
    }

    // First another cover: a local file with a green picture.
    const QColor green(30, 190, 60);
    startByPlayButton(localEntry(f.flacLong, QStringLiteral("before"), solidPng(green)));
    QTRY_VERIFY(shows(drawnCover(bar), solid(green)));

    TQLocalMusicModelPtr entry;
    QTemporaryDir pictured;
    if (streamed) {
        entry = std::make_shared<TQLocalMusicModel>();
        entry->musicId = musicId;
    } else if (filePicture.isValid()) {
        fixtures::Spec s;
        s.frames = 44100 * 3;
        s.signal = fixtures::sweep(s.frames, 44100);
        s.cover = solidPng(filePicture);
        QVERIFY(fixtures::writeAudio(pictured.filePath(QStringLiteral("pictured.flac")), s));
        entry = localEntry(pictured.filePath(QStringLiteral("pictured.flac")), QStringLiteral("local"));
    } else {
        entry = localEntry(f.flacLong, QStringLiteral("local"), picture.isValid() ? solidPng(picture) : QByteArray());
    }
    if (!refusedImage.isEmpty())
        service.setFault(refusedImage, ServiceFault::status(404));
    QSignalSpy fetched(ImageLoader::shared(), &ImageLoader::fetched);
    startByPlayButton(entry);
    switch (expected) {
    case Cover::FromService: {
        QTRY_VERIFY(vc->musicModel() && vc->localMusicModel() == entry
                    && vc->bar().songName == vc->musicModel()->musicName);
        const QString icon = vc->musicModel()->icon;
        const QImage served = QImage::fromData(
            HomeEndpoints::coverPng(icon.mid(icon.lastIndexOf(QLatin1String("img/")) + 4)));
        QVERIFY(!served.isNull());
        QTRY_VERIFY(shows(drawnCover(bar), served));
        break;
    }
    case Cover::FromFile:
        QTRY_VERIFY(shows(drawnCover(bar), solid(picture.isValid() ? picture : filePicture)));
        break;
    case Cover::Placeholder:
        if (streamed) {
            // Once the service's answer is in, the placeholder stays.
            QTRY_VERIFY(!fetched.isEmpty() && !fetched.last().at(1).toBool());
            QVERIFY(vc->bar().songName == vc->musicModel()->musicName);
        }
        QTRY_VERIFY(shows(drawnCover(bar), placeholder));
        break;
    }
    vc->stopPlayNow();
    TQPlayListInstance::sharedInstance()->removeAllSongs();
}

// A local entry followed by another: the next file is chained into the same output, and the
// controller makes it the current entry without a stop in between; the end comes once.
void TestBarActions::localFilesFollowInOneOutput()
{
    const fixtures::Files &f = fixtures::files();
    QVERIFY(!f.dir.isEmpty());
    auto local = [](const QString &path, const QString &title) {
        auto e = std::make_shared<TQLocalMusicModel>();
        e->title = title;
        e->url = QUrl::fromLocalFile(path).toString();
        return e;
    };
    const TQLocalMusicModelPtr first = local(f.wavPcm, QStringLiteral("first")),
                               second = local(f.mp3, QStringLiteral("second"));
    QXAudioEngine *engine = vc->player();
    QSignalSpy chained(engine, &QXAudioEngine::nextHeard);
    QSignalSpy ended(engine, &QXAudioEngine::trackEnded);
    QSignalSpy status(engine, &QXAudioEngine::statusChanged);
    // Held on the engine's thread once the second file is taken, before the bar hears of it.
    QSemaphore taken, checked;
    QObject context;
    connect(
        engine->localFileRoad(), &TQRoadSignals::nextHeard, &context,
        [&] {
            taken.release();
            checked.acquire();
        },
        Qt::DirectConnection);
    const auto go = qScopeGuard([&] { checked.release(); });
    // Queued after the bar's own handler of the same request, so it runs once the bar has answered.
    bool answered = false;
    connect(
        engine, &QXAudioEngine::nextWanted, &context, [&] { answered = true; }, Qt::QueuedConnection);
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    // Every state the bar draws.
    QList<barstates::Drawn> drawn;
    barstates::record(vc.get(), &context, &drawn);
    queue->addSongs({first, second}, 0, true);
    QTRY_COMPARE(vc->bar().songName, QStringLiteral("first"));
    // Once the bar has answered which file comes next, the engine chains and takes it without
    // this thread, which may then stop handling events until it is taken: the bar has not
    // heard of it yet.
    QTRY_VERIFY_WITH_TIMEOUT(answered || taken.available() > 0, 10000);
    if (taken.available() == 0) {
        QVERIFY(taken.tryAcquire(1, 10000));
        // A tick now must not show the first title with the second file's time.
        QSignalSpy barChanges(vc.get(), &TQPlayerVC::barChanged);
        vc->progressMove();
        QCOMPARE(barChanges.count(), 0);
    } else {
        qWarning("the second file was taken before this thread could wait for it; the tick is not checked");
    }
    checked.release();
    QTRY_COMPARE_WITH_TIMEOUT(vc->localMusicModel(), second, 5000);
    QCOMPARE(chained.count(), 1);
    QCOMPARE(queue->currentPlayingIndex(), 1);
    QCOMPARE(vc->bar().songName, QStringLiteral("second"));
    QCOMPARE(vc->player()->duration(), 2.0);
    QCOMPARE(ended.count(), 0);
    // What played before may report its stop while the first file is looked at; from the
    // first file's sound on, nothing stops.
    bool sounding = false;
    for (const auto &args : status) {
        const quint64 s = args.at(0).value<quint64>();
        sounding = sounding || s == TQPlayerStatusPlaying;
        QVERIFY(!sounding || s != TQPlayerStatusStopped);
    }
    QVERIFY(sounding);
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 10000);
    QTRY_COMPARE(vc->player()->status(), quint64(TQPlayerStatusStopped));
    // The title and the queue's entry move together, and a time that moved on goes back to
    // 00:00 only with the stopped look at the end.
    // (What the bar drew of the test before, until the first file, is not read.)
    while (!drawn.isEmpty() && drawn.first().title != first->title)
        drawn.removeFirst();
    const barstates::Reading r = barstates::read(drawn);
    QVERIFY2(r.fault.isEmpty(), qPrintable(r.fault));
    QCOMPARE(r.titles, 2);
    QVERIFY(r.lastMoved);
    queue->removeAllSongs();
}

// Files shorter than what the output holds ahead: each one's decoding ends (and the next is
// asked for) before the device reaches it, so the next comes after it, not after the current.
void TestBarActions::shortLocalFilesFollowInOrder_data()
{
    QTest::addColumn<QList<int>>("lengths"); // ms
    QTest::newRow("three short files") << QList<int>{300, 300, 300};
    QTest::newRow("a very short one between") << QList<int>{600, 40, 600};
}

void TestBarActions::shortLocalFilesFollowInOrder()
{
    QFETCH(QList<int>, lengths);
    // A fresh output that records: at another rate than the one open, made by a recording factory.
    const int rate = 48000;
    cwaudio::NullAudioQueue::install(cwaudio::NullAudioQueue::Clock::RealTime, true);
    cwaudio::AudioDevice::setNominalSampleRateOverride(rate);
    auto restore = qScopeGuard([] {
        cwaudio::NullAudioQueue::install(cwaudio::NullAudioQueue::Clock::RealTime, false);
        cwaudio::AudioDevice::setNominalSampleRateOverride(96000);
    });
    QTemporaryDir dir;
    QList<TQLocalMusicModelPtr> entries;
    QByteArray reference;
    qint64 offset = 0;
    for (int i = 0; i < lengths.size(); ++i) {
        fixtures::Spec s;
        s.sampleRate = rate;
        s.frames = qint64(rate) * lengths.at(i) / 1000;
        const fixtures::Signal counter = fixtures::counter();
        s.signal = [counter, offset](qint64 n, int ch, int bits) { return counter(n + offset, ch, bits); };
        const QString path = dir.filePath(QStringLiteral("%1.flac").arg(i));
        QVERIFY(fixtures::writeAudio(path, s));
        for (qint64 n = offset; n < offset + s.frames; ++n)
            for (int ch = 0; ch < 2; ++ch) {
                const qint16 v = fixtures::counterValue(n, ch);
                reference.append(reinterpret_cast<const char *>(&v), 2);
            }
        offset += s.frames;
        auto e = std::make_shared<TQLocalMusicModel>();
        e->title = QString::number(i);
        e->url = QUrl::fromLocalFile(path).toString();
        entries << e;
    }
    QXAudioEngine *engine = vc->player();
    QSignalSpy ended(engine, &QXAudioEngine::trackEnded);
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    // The current entry as each chained file is taken: read in the same emission, right after
    // the controller (connected first) has taken it. Read later, two chains heard close together
    // (the very short file) would both read the second's entry.
    QList<qint64> current;
    QObject context;
    connect(
        engine, &QXAudioEngine::nextHeard, &context, [&] { current << queue->currentPlayingIndex(); },
        Qt::DirectConnection);
    // The engine's own output (the streamed road may have made one since).
    auto output = [engine] {
        const auto q = engine->localFileRoad()->ffmpegQueue();
        return q ? dynamic_cast<cwaudio::NullAudioQueue *>(q->audioQueue()) : nullptr;
    };
    // An output already at this rate (from the row before) is kept: only this row's audio counts.
    if (auto *out = output())
        out->clearRecorded();
    queue->addSongs(entries, 0, true);
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 10000);
    QTRY_COMPARE(engine->status(), quint64(TQPlayerStatusStopped));
    QList<qint64> order;
    for (qint64 i = 1; i < entries.size(); ++i)
        order << i;
    QCOMPARE(current, order);
    QCOMPARE(vc->localMusicModel(), entries.last());
    QVERIFY(output());
    const QByteArray rec = output()->recorded();
    QCOMPARE(rec.size(), reference.size());
    QVERIFY(rec == reference);
    queue->removeAllSongs();
}

void TestBarActions::queueButtonTellsTheWindow()
{
    FakeWindow window;
    QTest::mouseClick(bar->playListBtn(), Qt::LeftButton);
    vc->setDelegate(&window);
    QTest::mouseClick(bar->playListBtn(), Qt::LeftButton);
    QTest::mouseClick(bar->playListBtn(), Qt::LeftButton);
    QCOMPARE(window.shown, 2);
    vc->setDelegate(nullptr);
}

void TestBarActions::titleWidthFollowsInfoNotification()
{
    QCOMPARE(bar->songNameTF()->width(), 1192 - 708);
    QWidget last;
    last.resize(1800, 300);
    last.show();
    QVERIFY(QTest::qWaitForWindowExposed(&last));
    NSNotificationCenter::defaultCenter()->postNotificationName(QStringLiteral("InfoNotification"));
    QTRY_COMPARE(bar->songNameTF()->width(), 1113);
    last.resize(1700, 300);
    QTRY_COMPARE(last.windowHandle()->width(), 1700);
    NSNotificationCenter::defaultCenter()->postNotificationName(QStringLiteral("InfoNotification"));
    QTRY_COMPARE(bar->songNameTF()->width(), 505);
}

// Each notification slides a new overlay over the main window; the controller keeps the newest.
void TestBarActions::overlayOnSingleDetailAgain()
{
    loadTrack(kBlueTrain, QStringLiteral("Blue Train"));
    NSWindow window;
    window.resize(1192, 720);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TQWindowMetrics::setMainWindow(&window);
    NSNotificationCenter::defaultCenter()->postNotificationName(QStringLiteral("singleDetailAgain"));
    QTRY_VERIFY(vc->deta());
    TQSingleDetailView *first = vc->deta();
    QCOMPARE(first->parentWidget(), window.contentView());
    NSNotificationCenter::defaultCenter()->postNotificationName(QStringLiteral("singleDetailAgain"));
    QTRY_VERIFY(vc->deta() && vc->deta() != first);
    TQWindowMetrics::setMainWindow(nullptr);
}

CW_TEST_MAIN(TestBarActions)
#include "tst_baractions.moc"
