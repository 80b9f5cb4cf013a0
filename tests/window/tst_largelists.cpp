// The service's long lists in the real main window, at ten times the most the service sends in
// one reply (or, where it sets no limit, at ten thousand entries; the recently played list at
// fifty thousand), each opened as the user opens it, then scrolled one wheel notch over its rows
// and to its end. Each step is measured: the main thread's longest hold (its own, less the time it
// waited for a processor), reported against its aim and held to a bound a loaded machine keeps
// to, and the peak growth of the resident memory per entry. A list holds views only for the rows
// in sight (and, opened, none far from it), however long it is.
#include "LargeCatalogue.h"
#include "LocalService.h"
#include "MainThreadHold.h"
#include "NetworkWatch.h"
#include "TestHome.h"
#include "WindowPointer.h"

#include "account/TQCouponVC.h"
#include "account/TQCouponView.h"
#include "account/TQNotiVC.h"
#include "account/TQNotiView.h"
#include "album/TQAlbumCommentList.h"
#include "album/TQAlbumDetailVC.h"
#include "catalogue/TQCategoryController.h"
#include "catalogue/TQRankController.h"
#include "catalogue/TQRankDetailVC.h"
#include "db/TQDBHelper.h"
#include "db/TQDatabase.h"
#include "db/TQDatabaseQueue.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQTableView.h"
#include "foundation/TQUserManager.h"
#include "home/TQCollectionGrid.h"
#include "home/TQRecommendController.h"
#include "home/TQRecommendMoreVC.h"
#include "home/TQRecommendView.h"
#include "platform/NSUserDefaults.h"
#include "platform/TQAlertPresenter.h"
#include "songlists/TQCollectionAlbumView.h"
#include "songlists/TQCollectionSingleView.h"
#include "songlists/TQCollectionSongMenuView.h"
#include "songlists/TQCollectionVC.h"
#include "songlists/TQHeaderListView.h"
#include "songlists/TQMyCollectionView.h"
#include "songlists/TQMySongMenuVC.h"
#include "songlists/TQRecentPlayVC.h"
#include "songlists/TQSongMenuController.h"
#include "songlists/TQSongMenuDetailVC.h"
#include "songlists/TQSongMenuDetailView.h"
#include "window/TQFirstMenuController.h"
#include "window/TQMainMenuView.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

using namespace cwtest;

namespace {

// The same id is given to the service's user in fillService and to the signed-in user in
// initTestCase. The favourites, the own song list and the coupons hang on that match: with two
// different ids the window would ask for a user who has none of them.
const QString kUser = QStringLiteral("u-lists");
// Views a list may hold at once: a screenful and its margins, whatever its length.
constexpr int kMostLive = 120;
// What one entry may cost in memory while its list opens, all told (reply, records, views).
constexpr double kGrowthAimKBPerEntry = 10;

// These ids lie beyond 32 bits, so they have to stay qint64. Their runs must not overlap: the heap
// albums take 9100000001 to 9100009990, the big album's tracks 9200000001 to 9200010000 and the
// piles 9300000001 to 9300009990, which leaves 9200000000 and 9399999999 free for the big album
// and the long list. Check the neighbouring run before raising a count.
constexpr qint64 kBigAlbum = 9200000000;
// Other counts lean on this one. fillService takes one track per heap album and three per monthly
// chart by index, so kHeapAlbums and 3 * kCharts must not exceed it.
constexpr int kTracks = 10000;
constexpr qint64 kFirstTrack = 9200000001;
constexpr qint64 kFirstHeapAlbum = 9100000001;
constexpr int kHeapAlbums = 9990;
constexpr qint64 kFirstPile = 9300000001;
constexpr int kPiles = 9990;
constexpr qint64 kLongList = 9399999999;
constexpr qint64 kOwnList = 7199999999;
constexpr qint64 kCommentedAlbum = 5000000002;
constexpr qint64 kBigChart = 49;
constexpr int kCharts = 1000;
constexpr int kRecentRows = 50000;

// The widgets among `content`'s own children that are shown: the rows' views, live or pooled.
int shownChildren(const QWidget *content)
{
    // Only direct children count, so the labels and buttons inside a row view do not inflate the
    // figure. isVisibleTo asks whether a child is hidden relative to `content`, which makes the
    // answer independent of whether `content` itself is on screen. A shown child that is not a
    // row, such as a heading, is counted too.
    int n = 0;
    for (const QWidget *w : content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        n += w->isVisibleTo(content) ? 1 : 0;
    return n;
}

// The shown widgets among `content`'s own children that lie wholly more than a screenful above or
// below what `scroll` shows.
int farFromSight(const QWidget *content, const QScrollArea *scroll)
{
    const int screen = scroll->viewport()->height();
    int n = 0;
    for (const QWidget *w : content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisibleTo(content))
            continue;
        // Mapping to the viewport takes the scroll position into account, and needs the viewport
        // to be an ancestor of the widget. With a viewport 600 high, a view 80 high at -700 has
        // its bottom at -621 and counts as far, as does one whose top is at 1201; one starting at
        // 1200 does not.
        const QRect at(w->mapTo(scroll->viewport(), QPoint()), w->size());
        n += at.bottom() < -screen || at.top() > 2 * screen ? 1 : 0;
    }
    return n;
}

QScrollArea *enclosingScrollArea(QWidget *w)
{
    // The search starts with `w` itself, so a widget that is a scroll area is its own answer, and
    // with nested areas the innermost wins. A null `w` gives null.
    for (; w; w = w->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(w))
            return area;
    return nullptr;
}

// One notch of the wheel where the pointer is, delivered as the window system delivers it: to the
// widget drawn there, going on to its parents while they leave it unused.
void wheelAt(QPoint inWindow)
{
    QWidget *target = mainWindow()->childAt(inWindow);
    if (!target)
        target = mainWindow();
    // The event carries its position in the target's own coordinates, so the window point is
    // mapped down to the widget found there.
    const QPoint at = target->mapFrom(mainWindow(), inWindow);
    // Angles are in eighths of a degree, and a usual wheel notch is 15 degrees, hence 120; the
    // negative sign scrolls down. The pixel delta is left empty, as with a plain mouse wheel.
    QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    // An event built in code is not spontaneous. Qt's test helper sets the mark that events from
    // the window system bear, which has to happen before the event is handed on.
    QSpontaneKeyEvent::setSpontaneous(&e);
    qApp->notify(target, &e);
}

// What the test needs of one list.
struct ListCase
{
    // caseFor sets the exact number the list must reach. Opening counts as done when `count`
    // equals it, so a list that shows more fails just as one that shows fewer.
    int entries = 0;
    std::function<void()> reset; // empties what an earlier opening left, before timing
    std::function<void()> open;  // what the user does to see it
    // Set once this opening's reply is in, where a list may show as many entries from before.
    std::shared_ptr<bool> arrived = std::make_shared<bool>(true);
    // The context object for signal connections made by `open`. It is shared by copies of the case
    // and dies with the last of them, which cuts the connections, so a signal in a later data row
    // does not reach this one.
    std::shared_ptr<QObject> connections = std::make_shared<QObject>();
    std::function<int()> count;            // entries the list shows now
    std::function<QScrollArea *()> scroll; // what scrolls it
    std::function<QWidget *()> rows;       // the widget its row views stand in
    std::function<QWidget *(int)> viewOf;  // the view showing entry i
};

void report(const char *what, const char *step, const HoldFigures &f, int entries)
{
    // The growth is turned into KB before it is divided: 40 MB over 10000 entries prints as 4.10
    // KB per entry. Zero entries print 0 instead of dividing by zero. The memory figures are only
    // reported here; the test's verdict rests on the hold times, the view counts and the
    // scrolling.
    qInfo("%s, %s: main thread held at most %.1f ms, %.1f ms of it its own (aim %.0f); peak memory growth "
          "%.1f MB, %.2f KB per entry (aim %.0f)",
          what, step, f.longestHoldMs, f.longestOwnHoldMs, kHoldAimMs, f.peakGrowthMB,
          entries ? f.peakGrowthMB * 1024 / entries : 0.0, kGrowthAimKBPerEntry);
}

template <class Page> Page *topOverlay()
{
    // The page added last is the one on top. If it is of another type the cast gives null, which
    // the callers read as "not open yet". The pointer is borrowed from the manager's list, so it
    // is looked up afresh on each use rather than kept.
    const auto up = TQInterfaceSkipManager::shared()->upVcs();
    return up.isEmpty() ? nullptr : dynamic_cast<Page *>(up.last().get());
}

template <class Page> Page *mainPage()
{
    // Unlike topOverlay this looks at the first of the main pages. It serves the own song list and
    // the coupons, which are shown as main pages and not above one.
    const auto main = TQInterfaceSkipManager::shared()->mainVcs();
    return main.isEmpty() ? nullptr : dynamic_cast<Page *>(main.first().get());
}

} // namespace

// The data rows share one service and one main window, filled once in initTestCase. Whatever a row
// changes in them has to be put back in cleanup, which Qt Test runs after each row, or emptied by
// that row's `reset`.
class TestLargeLists : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void listOpensAndScrolls_data();
    void listOpensAndScrolls();

private:
    void fillService();
    void fillRecentlyPlayed();
    ListCase caseFor(const QString &list);

    LocalService service;
    int homeRows = 0;
};

void TestLargeLists::fillService()
{
    // The big album comes first because its track ids feed nearly everything after it: the long
    // song list, the charts, the favourite songs and the user's own list. The function also counts
    // the home page's rows, so it must run before caseFor reads homeRows.
    service.withContext([this](ServiceContext &ctx) {
        QJsonArray albums = LargeCatalogue::albums(kFirstHeapAlbum, QStringLiteral("Heap"), kHeapAlbums);
        const QJsonObject bulk = LargeCatalogue::album(kBigAlbum, QStringLiteral("Bulk"), kTracks, 1, kFirstTrack);
        albums.append(bulk);
        ctx.catalogue.addAlbums(albums);
        const QList<qint64> tracks = LargeCatalogue::musicIds(bulk);

        // JSON arrays and objects are values, so this is a copy. The entries are added to the
        // copy, which then has to be written back with setValue; without that the service would go
        // on sending the old lists. The charts and home pages below follow the same pattern.
        QJsonArray lists = ctx.catalogue.songlists();
        for (const QJsonValue &l :
             LargeCatalogue::songlists(kFirstPile, QStringLiteral("Pile"), kPiles, 211, tracks.mid(0, 3)))
            lists.append(l);
        lists.append(LargeCatalogue::songlists(kLongList, QStringLiteral("Long"), 1, 211, tracks).first());
        ctx.catalogue.setValue(QStringLiteral("songlists"), lists);

        QJsonObject charts = ctx.catalogue.object(QStringLiteral("charts"));
        QJsonArray day = charts.value(QStringLiteral("D")).toArray();
        QJsonArray ids;
        for (qint64 id : tracks)
            ids.append(id);
        // The big chart joins the daily charts already there, while the monthly ones below are
        // replaced outright, so that their number is exactly kCharts.
        day.append(QJsonObject{{"categoryId", kBigChart}, {"name", "日榜·大"}, {"icon", ""}, {"musicIds", ids}});
        charts.insert(QStringLiteral("D"), day);
        QJsonArray month;
        // Each monthly chart takes the next three tracks: chart 0 has tracks 0 to 2 and chart 999
        // has tracks 2997 to 2999.
        for (int i = 0; i < kCharts; ++i)
            month.append(QJsonObject{{"categoryId", 50000 + i},
                                     {"name", QStringLiteral("月榜·%1").arg(i + 1)},
                                     {"icon", ""},
                                     {"musicIds", QJsonArray{ids.at(i * 3), ids.at(i * 3 + 1), ids.at(i * 3 + 2)}}});
        charts.insert(QStringLiteral("M"), month);
        ctx.catalogue.setValue(QStringLiteral("charts"), charts);
        // The home page as the service lays it out, its rows ten times over.
        QJsonObject homePages = ctx.catalogue.object(QStringLiteral("homePages"));
        QJsonObject tenfold = homePages.value(QStringLiteral("full")).toObject();
        QJsonArray layout;
        for (int i = 0; i < 10; ++i)
            for (const QJsonValue &row : tenfold.value(QStringLiteral("layout")).toArray())
                layout.append(row);
        // The layout is put back only after the loop, so each of the ten passes reads the original
        // rows and not a growing list. The work is done on a copy under its own name, which leaves
        // "full" as it was for the other data rows.
        tenfold.insert(QStringLiteral("layout"), layout);
        // The page puts its banners first.
        homeRows = int(layout.size()) + 1;
        homePages.insert(QStringLiteral("tenfold"), tenfold);
        ctx.catalogue.setValue(QStringLiteral("homePages"), homePages);
        ctx.catalogue.setValue(QStringLiteral("messages"),
                               LargeCatalogue::messages(2100000001, QStringLiteral("消息"), kTracks));

        ServiceUser &u = ctx.state.user(kUser, ctx.catalogue);
        for (int i = 0; i < kHeapAlbums; ++i) {
            // One album and one track are followed on each pass, so the favourite albums and
            // favourite songs both number kHeapAlbums.
            u.followedAlbums.append(kFirstHeapAlbum + i);
            u.followedMusic.append(tracks.at(i));
        }
        for (int i = 0; i < kPiles; ++i)
            u.followedMusiclists.append(kFirstPile + i);
        u.playlists = {OwnPlaylist{kOwnList, QStringLiteral("大歌单"), tracks}};
        u.discountCoupons = LargeCatalogue::coupons(4100000001, QStringLiteral("券"), kTracks);
        // Emptied so that the coupons are exactly the kTracks discount ones, the number the
        // coupons row waits for.
        u.experienceCoupons = {};

        const QJsonArray many = LargeCatalogue::comments(9800000001, QStringLiteral("评论"), kTracks);
        // An album, a song list and a chart get the same comments. All three are looked up through
        // albumComments by id alone, so their ids must differ from one another.
        for (qint64 id : {kCommentedAlbum, kLongList, kBigChart}) {
            QJsonArray &comments = ctx.state.albumComments(id, ctx.catalogue);
            for (const QJsonValue &c : many)
                comments.append(c);
        }
    });
}

void TestLargeLists::fillRecentlyPlayed()
{
    TQDBHelper::shared()->queue()->inDatabase([](TQDatabase &db) {
        // One transaction holds all 50000 inserts. Committing each insert by itself would make the
        // set-up far slower.
        db.beginTransaction();
        // The times fall as `i` grows, so no two rows tie: row 0 is the newest at 1700050000 and
        // row 49999 the oldest at 1700000001. The track ids wrap round after kTracks, so each
        // track occurs five times, and the list is expected to show each occurrence as an entry of
        // its own.
        for (int i = 0; i < kRecentRows; ++i)
            db.executeUpdate(QStringLiteral("insert into RecentList (musicId, title, artist, url, time, icon, albumId) "
                                            "values (?, ?, ?, '', ?, '', ?)"),
                             {kFirstTrack + (i % kTracks), QStringLiteral("Played %1").arg(i + 1),
                              QStringLiteral("Bulk Ensemble"), QString::number(1700000000 + kRecentRows - i),
                              kBigAlbum});
        db.commit();
    });
}

void TestLargeLists::initTestCase()
{
    QVERIFY(service.start(0));
    fillService();
    // Nobody is there to answer an alert, so its first button is clicked for the user. An alert
    // without buttons is left alone.
    TQAlertPresenter::setTestHook([](TQAlertPresenter *a) {
        if (!a->buttons().isEmpty())
            a->buttons().first()->click();
    });
    // The address and the user are stored before the window is first shown, so that what it asks
    // for at start goes to the local service on behalf of the filled user.
    NSUserDefaults::standardUserDefaults()->setObject(service.baseUrl(), QStringLiteral("APIBaseURL"));
    TQUserManager::shared()->saveUserInfo(QVariantMap{{"coraWaveId", kUser}, {"userName", "lists"}});
    fillRecentlyPlayed();
    // Made before the window is shown, so that it is already watching when the start-up requests
    // go out. Late replies would otherwise be handled during the first measured step and be
    // charged to it.
    NetworkWatch startUp;
    mainWindow()->resize(1192, 720);
    QVERIFY(showMainWindow());
    // The sidebar lists the user's own song list once its reply is in; what the window asked for
    // as it started is in before anything is measured.
    QTRY_COMPARE_WITH_TIMEOUT(TQMainMenuView::shared()->menuBottomNames().size(), 1, 10000);
    QVERIFY(startUp.waitAllDelivered(30000));
}

void TestLargeLists::cleanup()
{
    // caseFor alters the page size and the home variant on the shared service. Left in place, they
    // would change how much the next row's list receives.
    service.withContext([](ServiceContext &ctx) {
        ctx.pageSize = 0;
        ctx.homeVariant = QStringLiteral("full");
    });
    // Pages a row put on top are taken away, so that the next row starts without their views and
    // topOverlay cannot find a leftover page of the right type.
    TQInterfaceSkipManager::shared()->removeAllAboverVC();
    if (auto *noti = TQMainWindowController::shared()->notiVC(); noti && !noti->isHidden())
        noti->hideNotiView();
}

ListCase TestLargeLists::caseFor(const QString &list)
{
    // Naming a case is not free of effects: besides filling `c`, some branches set the service's
    // page size or home variant at once, so that they are in force before `open` is timed. An
    // unknown name leaves `open` empty, which the test catches.
    ListCase c;
    auto pageSize = [this](qint64 n) { service.withContext([n](ServiceContext &ctx) { ctx.pageSize = n; }); };
    auto favourites = [] { return TQCollectionVC::shared()->myCollectionView(); };
    // A grid of tiles: its entries are its items.
    auto grid = [&c](std::function<TQCollectionGrid *()> of) {
        // `of` is called anew each time, because the page often does not exist until `open` has
        // run. Until then the count is -1, which matches no expected number. The other three
        // functions do not check for null, since they are used only after the opening has been
        // seen to succeed. They hold `of` by value; the reference to `c` serves only while caseFor
        // runs.
        c.count = [of] { return of() ? of()->itemCount() : -1; };
        c.scroll = [of] { return enclosingScrollArea(of()); };
        c.rows = [of] { return static_cast<QWidget *>(of()); };
        c.viewOf = [of](int i) { return static_cast<QWidget *>(of()->itemAt(i)); };
    };
    auto table = [&c](std::function<TQTableView *()> of) {
        c.count = [of] { return of() ? of()->numberOfRows() : -1; };
        c.scroll = [of] { return static_cast<QScrollArea *>(of()); };
        c.rows = [of] { return of()->documentView(); };
        c.viewOf = [of](int i) { return of()->viewAtRow(i); };
    };
    auto headerList = [&c](std::function<TQHeaderListView *()> of) {
        c.count = [of] { return of() ? of()->itemCount() : -1; };
        c.scroll = [of] { return static_cast<QScrollArea *>(of()); };
        c.rows = [of] { return of()->widget(); };
        c.viewOf = [of](int i) { return of()->itemAt(i); };
    };
    auto comments = [&c](std::function<TQAlbumCommentList *()> of) {
        // The list's first item is not a comment, so the count leaves it out and entry i is item i
        // + 1: with 10000 comments there are 10001 items, and the last comment is item 10000. A
        // hidden comment list counts as not open, so the tab must really have been switched to.
        c.count = [of] { return of() && of()->isVisible() ? of()->itemCount() - 1 : -1; };
        c.scroll = [of] { return enclosingScrollArea(of()); };
        c.rows = [of] { return static_cast<QWidget *>(of()); };
        c.viewOf = [of](int i) { return of()->itemAt(i + 1); };
    };
    // The favourites page reads its three lists each time it is shown; tab `tab` shows `entries`.
    auto favouritesTab = [&c, pageSize, favourites](int tab, int entries) {
        c.entries = entries;
        pageSize(entries);
        // The favourites page is shared and outlives a row, and each showing fills all three
        // lists. Without emptying them the second favourites row could find its full count at once
        // and measure an opening that had not waited for its reply. On the first row the page may
        // not exist yet.
        c.reset = [favourites] {
            if (!favourites())
                return;
            favourites()->albumView()->setAlbums({});
            favourites()->songMenuView()->setSongMenus({});
            favourites()->singleView()->setSingleArray({});
        };
        c.open = [favourites, tab] {
            TQMainMenuView::shared()->findMusic();
            TQMainMenuView::shared()->didSelectItem(0, 1);
            favourites()->optionView()->clickOptionalIndex(tab);
        };
    };
    if (list == "favourite albums") {
        favouritesTab(0, kHeapAlbums);
        grid([favourites] { return favourites()->albumView()->albumView(); });
    } else if (list == "favourite song lists") {
        favouritesTab(1, kPiles);
        grid([favourites] { return favourites()->songMenuView()->musicSheet(); });
    } else if (list == "favourite songs") {
        favouritesTab(2, kHeapAlbums);
        table([favourites] { return favourites()->singleView()->singleView(); });
    } else if (list == "recently played") {
        c.entries = kRecentRows;
        c.open = [] { TQMainMenuView::shared()->didSelectItem(0, 0); };
        table([] { return TQRecentPlayVC::shared()->recentPlayView()->singleView(); });
    } else if (list == "own song list") {
        c.entries = kTracks;
        // Section 1 of the sidebar holds the user's own song lists; fillService made just one, so
        // it is row 0.
        c.open = [] { TQMainMenuView::shared()->didSelectItem(1, 0); };
        headerList([] {
            auto *page = mainPage<TQMySongMenuVC>();
            return page ? page->albumDetailView() : nullptr;
        });
    } else if (list == "song-list tracks" || list == "song-list comments") {
        const bool onComments = list == "song-list comments";
        // Both lists belong to the same page and run with the same page size. It limits the
        // comments to 9990 of the 10000 stored, while the tracks are expected in full.
        c.entries = onComments ? 9990 : kTracks;
        pageSize(9990);
        c.open = [onComments] {
            auto page = std::make_shared<TQSongMenuDetailVC>();
            page->setSongMenuId(kLongList);
            TQInterfaceSkipManager::shared()->insertAboverVC(page);
            if (onComments)
                page->songView()->tabbarSwitch(2);
        };
        auto detail = [] {
            auto *page = topOverlay<TQSongMenuDetailVC>();
            return page ? page->songView() : nullptr;
        };
        if (onComments)
            comments([detail] { return detail() ? detail()->commentList() : nullptr; });
        else
            headerList([detail] { return detail() ? detail()->songMenuView() : nullptr; });
    } else if (list == "song lists tab") {
        // The tab shows the first 30 of what comes, however many.
        c.entries = TQSongMenuController::kPageSize;
        pageSize(10 * TQSongMenuController::kPageSize);
        *c.arrived = false;
        // The signal is connected before the request is made, so that this opening's answer cannot
        // slip by. The flag is captured as a shared pointer and outlives the call; the guard is a
        // bare pointer, valid while the test holds the case.
        c.open = [arrived = c.arrived, guard = c.connections.get()] {
            TQMainMenuView::shared()->findMusic();
            auto discover = TQFirstMenuController::shared();
            discover->moveToFront(1);
            TQSongMenuController *tab = discover->songController();
            QObject::connect(tab, &TQSongMenuController::itemsChanged, guard, [arrived] { *arrived = true; });
            tab->cateChoose(0, QString());
        };
        grid([] { return TQFirstMenuController::shared()->songController()->musicSheet(); });
    } else if (list == "category results") {
        c.entries = 5000;
        pageSize(c.entries);
        c.open = [] {
            auto page = std::make_shared<TQCategoryController>();
            page->request_filterModels(11, 0, 0, QString(""), QString(""), QString(""), QString("DS"),
                                       QStringLiteral("古典与爵士全部"));
            TQInterfaceSkipManager::shared()->insertAboverVC(page);
        };
        grid([] {
            auto *page = topOverlay<TQCategoryController>();
            return page ? page->cateCollectionView() : nullptr;
        });
    } else if (list == "charts tab") {
        c.entries = kCharts;
        // The request goes out before the page is put on top, so the measured time includes it.
        c.open = [] {
            TQMainMenuView::shared()->findMusic();
            auto discover = TQFirstMenuController::shared();
            discover->moveToFront(3);
            // Filter 2 has to lead to the monthly charts, the only set that fillService filled
            // with kCharts entries.
            discover->rankController()->switchFilter(2);
        };
        grid([] { return TQFirstMenuController::shared()->rankController()->musicSheet(); });
    } else if (list == "chart tracks" || list == "chart comments") {
        const bool onComments = list == "chart comments";
        c.entries = kTracks;
        c.open = [onComments] {
            auto page = std::make_shared<TQRankDetailVC>();
            // The type and the id together must name the chart that fillService appended to the
            // daily ones. Comments are tab 1 on this page, whereas the song-list page has them at
            // tab 2.
            page->setType(QStringLiteral("D"));
            auto chart = std::make_shared<TQRankModel>();
            chart->categoryId = kBigChart;
            chart->categoryName = QStringLiteral("日榜·大");
            page->setRankModel(chart);
            TQInterfaceSkipManager::shared()->insertAboverVC(page);
            if (onComments)
                page->tabbarSwitch(1);
        };
        auto detail = [] { return topOverlay<TQRankDetailVC>(); };
        if (onComments)
            comments([detail] { return detail() ? detail()->commentList() : nullptr; });
        else
            grid([detail] { return detail() ? detail()->rankDetailView() : nullptr; });
    } else if (list == "album comments") {
        c.entries = kTracks;
        c.open = [] {
            auto page = std::make_shared<TQAlbumDetailVC>();
            page->setAlbumId(kCommentedAlbum);
            TQInterfaceSkipManager::shared()->insertAboverVC(page);
            page->tabbarSwitch(TQAlbumDetailVC::Comments);
        };
        comments([] {
            auto *page = topOverlay<TQAlbumDetailVC>();
            return page ? page->commentList() : nullptr;
        });
    } else if (list == "more albums") {
        // The page shows the first 99 of what comes, however many.
        c.entries = TQRecommendMoreView::kPageSize;
        // Ten times the 99 entries shown, so the service may send 990 and the page has to cut them
        // down itself.
        pageSize(10 * TQRecommendMoreView::kPageSize);
        c.open = [] {
            auto page = std::make_shared<TQRecommendMoreVC>();
            page->setIsRecommend(true);
            TQInterfaceSkipManager::shared()->insertAboverVC(page);
        };
        grid([] {
            auto *page = topOverlay<TQRecommendMoreVC>();
            return page && page->recommendMoreView() ? page->recommendMoreView()->cateCollectionView() : nullptr;
        });
    } else if (list == "home rows") {
        c.entries = homeRows;
        service.withContext([](ServiceContext &ctx) { ctx.homeVariant = QStringLiteral("tenfold"); });
        // A home page made anew, as the discover page makes its own.
        c.open = [] { TQInterfaceSkipManager::shared()->insertAboverVC(std::make_shared<TQRecommendController>()); };
        table([] {
            auto *page = topOverlay<TQRecommendController>();
            return page && page->recommendView() ? page->recommendView()->recommendView() : nullptr;
        });
    } else if (list == "messages") {
        c.entries = kTracks;
        c.open = [] { TQMainWindowController::shared()->showNotiView(); };
        table([] { return TQMainWindowController::shared()->notiVC()->notiView()->notiTableView(); });
    } else if (list == "coupons") {
        c.entries = kTracks;
        c.open = [] { TQInterfaceSkipManager::shared()->insertAboverMainVC(std::make_shared<TQCouponVC>()); };
        auto view = [] {
            auto *page = mainPage<TQCouponVC>();
            return page ? page->couponView() : nullptr;
        };
        // The coupon page fits none of the helpers above. Its count comes from the data and not
        // from the views, and its scroll area is found by object name, so renaming that object
        // breaks this row.
        c.count = [view] { return view() ? int(view()->couponArr().size()) : -1; };
        c.scroll = [view] { return view()->findChild<QScrollArea *>(QStringLiteral("couponView")); };
        c.rows = [view] { return view()->findChild<QScrollArea *>(QStringLiteral("couponView"))->widget(); };
        c.viewOf = [view](int i) { return static_cast<QWidget *>(view()->cardAt(i)); };
    }
    return c;
}

void TestLargeLists::listOpensAndScrolls_data()
{
    QTest::addColumn<QString>("list");
    // Each name serves both as the row's tag and as the key caseFor compares with, so the spelling
    // here and there must agree.
    for (const char *list :
         {"favourite albums", "favourite song lists", "favourite songs", "recently played", "own song list",
          "song-list tracks", "song-list comments", "song lists tab", "category results", "charts tab", "chart tracks",
          "chart comments", "album comments", "more albums", "home rows", "messages", "coupons"})
        QTest::newRow(list) << QString::fromLatin1(list);
}

void TestLargeLists::listOpensAndScrolls()
{
    QFETCH(QString, list);
    const char *name = QTest::currentDataTag();
    ListCase c = caseFor(list);
    QVERIFY(c.open);
    // Run outside measureHold, so that tearing down old rows is not charged to the opening.
    if (c.reset)
        c.reset();
    // Every step is measured and reported; what went wrong is told at the end.
    QStringList faults;
    // Collects a fault instead of failing, so that a slow opening still lets the two scrolling
    // steps be measured and printed. The QVERIFY checks between the steps do end the test at once,
    // as the later steps make no sense without what they check.
    auto heldWithin = [&faults](const char *step, const HoldFigures &f) {
        if (f.longestOwnHoldMs >= kHoldBoundMs)
            faults << QStringLiteral("%1: held %2 ms").arg(QLatin1String(step)).arg(f.longestOwnHoldMs, 0, 'f', 1);
    };
    auto fewViews = [&faults, &c](const char *step) {
        const int views = shownChildren(c.rows());
        if (views > kMostLive)
            faults << QStringLiteral("%1: %2 row views").arg(QLatin1String(step)).arg(views);
    };
    const HoldFigures opened = measureHold(c.open, settled([&c] { return *c.arrived && c.count() == c.entries; }),
                                           120000);
    // Reported before the check on `done`, so that the figures of an opening that ran out of its
    // 120 seconds are printed too.
    report(name, "opened", opened, c.entries);
    QVERIFY2(opened.done, qPrintable(QStringLiteral("shows %1 of %2").arg(c.count()).arg(c.entries)));
    heldWithin("opened", opened);
    QScrollArea *scroll = c.scroll();
    QVERIFY(scroll && scroll->isVisible());
    fewViews("opened");
    // Opened, nothing is made for rows the user has not come near.
    if (const int far = farFromSight(c.rows(), scroll))
        faults << QStringLiteral("opened: %1 row views over a screenful out of sight").arg(far);

    // One notch of the wheel over the rows moves them.
    QScrollBar *bar = scroll->verticalScrollBar();
    const int before = bar->value();
    // The point lies in the middle, 20 pixels above the lower edge, so that the wheel turns over
    // rows even where a heading fills the upper part of the view.
    const QPoint over = inWindow(scroll->viewport(),
                                 QPoint(scroll->viewport()->width() / 2, scroll->viewport()->height() - 20));
    // The condition holds from the start, so what is measured is the step itself and the 100 ms
    // after it, in which views for the newly exposed rows can be made and painted.
    const HoldFigures step = measureHold([over] { wheelAt(over); }, settled([] { return true; }, 100));
    report(name, "one wheel notch", step, c.entries);
    QVERIFY(bar->value() > before);
    heldWithin("one wheel notch", step);

    // At the end the last entry is in sight, and still no more than a screenful has views.
    const HoldFigures end = measureHold([bar] { bar->setValue(bar->maximum()); }, settled([] { return true; }, 100));
    report(name, "scrolled to the end", end, c.entries);
    heldWithin("scrolled to the end", end);
    fewViews("scrolled to the end");
    // viewOf may give null for an entry that has no view, so a view here already shows that the
    // list made one for its last row. Mapping it into the viewport then proves that it is really
    // in sight and not merely alive.
    QWidget *last = c.viewOf(c.entries - 1);
    QVERIFY(last && last->isVisible());
    const QRect shown(last->mapTo(scroll->viewport(), QPoint()), last->size());
    QVERIFY(scroll->viewport()->rect().intersects(shown));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

CW_TEST_MAIN(TestLargeLists)
#include "tst_largelists.moc"
