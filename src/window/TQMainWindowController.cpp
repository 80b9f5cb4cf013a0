/*
 * Builds the main window and, unless snapping is switched off, holds it to two sizes. Loading sets
 * the size limits, puts player bar, sidebar, title bar and page area into one content view, fills
 * the page routes and installs an event filter. From then on a resize of the window goes through
 * the snapping rule, and an accepted new size is followed by a move back onto the screen and a
 * delayed notification. The play list panel, messages view and QR image are toggled over that
 * content on request.
 */
#include "window/TQMainWindowController.h"
#include "platform/TQLongLived.h"

#include "account/TQNotiVC.h"
#include "account/TQWebWindows.h"
#include "album/TQAlbumDetailVC.h"
#include "controls/TQPageRoutes.h"
#include "foundation/TQFirstFrame.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQMainViewController.h"
#include "foundation/TQTool.h"
#include "foundation/TQWindowMetrics.h"
#include "foundation/ViewConstraints.h"
#include "foundation/ViewLayer.h"
#include "library/TQArtistDetailVC.h"
#include "platform/NSImage.h"
#include "platform/NSNotificationCenter.h"
#include "player/TQPlayerVC.h"
#include "player/bar/TQPlayListView.h"
#include "player/bar/TQPlayerBarView.h"
#include "player/nowplaying/TQSingleDetailView.h"
#include "songlists/TQSongMenuDetailVC.h"
#include "window/TQFirstMenuController.h"
#include "window/TQMainMenuView.h"
#include "window/TQMenuController.h"
#include "window/TQNavController.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <mutex>

namespace {
// Keeps the four areas at their places as the content view changes size.
class MainContentView : public QWidget
{
public:
    QWidget *player = nullptr, *sidebar = nullptr, *nav = nullptr, *content = nullptr;

protected:
    // Gives the player bar the full width at the bottom and the sidebar the height above it; title
    // bar and page area share what is right of the sidebar. Areas not yet set are skipped, so a
    // resize may come before all four are assigned.
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        const int w = width(), h = height();
        const int bar = TQMainWindowController::kPlayerBarHeight;
        const int side = TQMainWindowController::kSidebarWidth;
        const int top = TQMainWindowController::kTitleBarHostHeight;
        if (player)
            player->setGeometry(0, h - bar, w, bar);
        if (sidebar)
            sidebar->setGeometry(0, 0, side, h - bar);
        if (nav)
            nav->setGeometry(side, 0, w - side, top);
        if (content)
            content->setGeometry(side, top, w - side, h - bar - top);
    }
};
} // namespace

// The factory is stored before the window loads, because setViewController() calls it there. The
// lambda takes makeBar by reference, so it has to run before make() returns.
TQMainWindowController *TQMainWindowController::make(std::function<TQPlayerVC *()> makeBar)
{
    return TQLongLived<TQMainWindowController>::make([&makeBar] {
        auto *controller = new TQMainWindowController;
        controller->m_makeBar = std::move(makeBar);
        return controller;
    });
}

TQMainWindowController *TQMainWindowController::shared()
{
    return TQLongLived<TQMainWindowController>::get("TQMainWindowController",
                                                    [] { return new TQMainWindowController; });
}

TQMainWindowController::TQMainWindowController() = default;

// Returns the minimum and the maximum. For a screen 1920 wide they are small and large; at 1919
// both are small, which leaves the window one size.
std::pair<QSize, QSize> TQMainWindowController::contentSizeLimits(int screenWidth)
{
    const QSize small(TQWindowMetrics::kSmallWidth, TQWindowMetrics::kSmallHeight);
    const QSize large(TQWindowMetrics::kLargeWidth, TQWindowMetrics::kLargeHeight);
    return {small, screenWidth >= 1920 ? large : small};
}

// Snaps by width alone and ignores the proposed height: 1193 to 1399 and exactly 1800 give the
// large size, while 1192, 1400 or 1500 give the small one. While m_isResize is set, any size
// passes. Both results must map to themselves here, or the resize() in eventFilter() would set off
// another.
QSize TQMainWindowController::windowWillResize(const QSize &proposed) const
{
    if (m_isResize)
        return proposed;
    const int w = proposed.width();
    if ((w > 1192 && w < 1400) || w == 1800)
        return QSize(TQWindowMetrics::kLargeWidth, TQWindowMetrics::kLargeHeight);
    return QSize(TQWindowMetrics::kSmallWidth, TQWindowMetrics::kSmallHeight);
}

void TQMainWindowController::windowDidResize()
{
    // Each reported resize posts its own notification; with this as context, the timer is dropped
    // if the controller goes first.
    QTimer::singleShot(kInfoDelayMs, this, [] {
        NSNotificationCenter::defaultCenter()->postNotificationName(QStringLiteral("InfoNotification"));
    });
}

void TQMainWindowController::applySizeLimits(int screenWidth)
{
    const auto limits = contentSizeLimits(screenWidth);
    window()->setMinimumSize(limits.first);
    window()->setMaximumSize(limits.second);
}

NSWindow *TQMainWindowController::loadWindow()
{
    auto *window = new NSWindow;
    window->setObjectName(QStringLiteral("TQMainWindowController"));
    window->resize(kWidth, kHeight);
    return window;
}

void TQMainWindowController::windowDidLoad()
{
    TQWindowController::windowDidLoad();
    NSWindow *w = window();
    QScreen *screen = QGuiApplication::primaryScreen();
    applySizeLimits(screen ? screen->geometry().width() : 0);
    if (QAbstractButton *zoom = w->standardWindowButton(NSWindow::ZoomButton))
        zoom->setEnabled(false);
    w->setTitle(QStringLiteral("Music"));
    setViewController();
    NSNotificationCenter::defaultCenter()->addObserver(this, QStringLiteral("TQQRCode"),
                                                       [this](const NSNotification &n) { QRCodeShow(n.userInfo); });
    TQWindowMetrics::setMainWindow(w);
    // The now-playing overlay switches snapping off around full screen; it lies below this layer.
    TQSingleDetailView::setResizeFlagHandler([this](bool on) { setIsResize(on); });
    // Installed last, so size changes made while the window is being set up are neither snapped
    // nor announced here.
    w->installEventFilter(this);
}

void TQMainWindowController::setViewController()
{
    auto *content = new MainContentView;
    content->setObjectName(QStringLiteral("mainContentView"));
    ViewLayer::setBackgroundColor(content, QColor(40, 40, 40));

    m_navVC = new TQNavController(this);
    content->nav = m_navVC->view();
    content->nav->setParent(content);

    m_menuVC = new TQMenuController(this);
    content->sidebar = m_menuVC->view();
    content->sidebar->setParent(content);

    m_mainVC = TQMainViewController::shared();
    content->content = m_mainVC->view();
    content->content->setParent(content);

    // The factory is empty when the controller came from shared() without make(); the shared
    // player is used then.
    m_playerVC = m_makeBar ? m_makeBar() : TQPlayerVC::shared();
    m_playerVC->setDelegate(this);
    fillRoutes();
    m_playerView = m_playerVC->view(window()->width());
    m_playerView->setParent(content);
    content->player = m_playerView;

    // In Qt, setParent() hides a widget, so the areas must be shown explicitly.
    for (QWidget *v : {content->nav, content->sidebar, content->content, content->player})
        v->show();

    window()->setContentView(content);
    // The QR image and the messages view are hidden at launch: they are built once the first
    // frame is drawn (the top bar's strip is on every frame), or when first asked for.
    TQFirstFrame::then(content->nav, this, [this] { loadHiddenViews(); });
}

void TQMainWindowController::loadHiddenViews()
{
    // m_notiVC marks the work as done, since the first-frame callback, the accessors and the show
    // methods all come here. The code below needs the content view and m_mainVC, so
    // setViewController() must have run.
    if (m_notiVC)
        return;
    // Its image is drawn when it is first shown (QRCodeShow).
    m_QRCode = new QLabel(window()->contentView());
    m_QRCode->setObjectName(QStringLiteral("QRCode"));
    m_QRCode->setScaledContents(true);
    m_QRCode->setGeometry(190, 200, 200, 200);
    m_QRCode->raise();
    m_QRCode->hide();

    m_notiVC = std::make_shared<TQNotiVC>();
    QWidget *noti = m_notiVC->view();
    ViewConstraints::pinEdges(noti, m_mainVC->view());
    noti->hide();
}

TQNotiVC *TQMainWindowController::notiVC()
{
    // Called for its effect, not its result: asking for the window gets it loaded, and with it the
    // content view and m_mainVC that loadHiddenViews() uses.
    window();
    loadHiddenViews();
    return m_notiVC.get();
}

QLabel *TQMainWindowController::QRCode()
{
    window();
    loadHiddenViews();
    return m_QRCode;
}

// Lets pages be opened through TQPageRoutes without the caller including their classes. The
// lambdas capture nothing, so they do not depend on this controller's lifetime. The album, song
// list and artist routes make a new page at each call.
void TQMainWindowController::fillRoutes()
{
    TQPageRoutes &routes = TQPageRoutes::shared();
    routes.albumPage = [](qint64 albumId) -> NSViewControllerPtr {
        auto page = std::make_shared<TQAlbumDetailVC>();
        page->setAlbumId(albumId);
        return page;
    };
    routes.songListPage = [](qint64 songMenuId) -> NSViewControllerPtr {
        auto page = std::make_shared<TQSongMenuDetailVC>();
        page->setSongMenuId(songMenuId);
        return page;
    };
    routes.songListPageForList = [](const TQStreamingRecommendListModelPtr &list) -> NSViewControllerPtr {
        auto page = std::make_shared<TQSongMenuDetailVC>();
        page->setAlbumModel(list);
        return page;
    };
    routes.artistPage = [](const TQArtistSModelPtr &hit, QWidget *content) -> NSViewControllerPtr {
        auto page = std::make_shared<TQArtistDetailVC>();
        page->setSearchArtistModel(hit);
        ViewConstraints::pinEdges(content, page->view());
        return page;
    };
    routes.discoverTab = [](qint64 tab) { TQFirstMenuController::shared()->moveToFront(tab); };
    routes.discoverPage = [] {
        TQInterfaceSkipManager::shared()->insertAboverMainVC(TQFirstMenuController::shared());
        TQMainMenuView::shared()->changeFirst();
    };
    routes.memberWindow = [] { TQWebWindows::showMemberWindow(); }; // the user popover's too
    routes.userSongLists = [] { return TQMainMenuView::shared()->menuBottomNames(); };
}

bool TQMainWindowController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window() && event->type() == QEvent::Resize) {
        const QSize proposed = static_cast<QResizeEvent *>(event)->size();
        const QSize snapped = windowWillResize(proposed);
        // A proposed width of 1300, for example, is swapped for the large size: resize() brings a
        // new event with that size, which then equals its snapped value and goes on to be reported
        // below.
        if (snapped != proposed) {
            // The snapped size replaces the proposed one; only the resize to it is told.
            window()->resize(snapped);
            return false;
        }
        // The platform may echo a size the window already has (after a snap it reports the
        // proposed size, then the snapped one again): that is no resize of its own.
        if (proposed != m_toldSize) {
            m_toldSize = proposed;
            keepOnScreen();
            windowDidResize();
        }
    }
    return TQWindowController::eventFilter(watched, event);
}

void TQMainWindowController::keepOnScreen()
{
    // Grown in place, the window may reach past its screen's edges: it moves back onto the
    // screen it is on, as far as it fits.
    NSWindow *w = window();
    QScreen *screen = w->screen();
    if (!screen || !w->isVisible())
        return;
    const QRect room = screen->availableGeometry();
    const QRect frame = w->frameGeometry();
    QPoint at = frame.topLeft();
    // QRect::right() is the last pixel inside, hence the + 1. In a room 1920 wide starting at 0, a
    // frame 1800 wide at x = 300 moves to min(300, 1920 - 1800) = 120. A frame wider than the room
    // gets a limit left of it, and the outer qMax then holds its left edge at the room's.
    at.setX(qMax(room.left(), qMin(at.x(), room.right() + 1 - frame.width())));
    at.setY(qMax(room.top(), qMin(at.y(), room.bottom() + 1 - frame.height())));
    if (at != frame.topLeft())
        w->move(at);
}

// Toggles the panel, with its parent as the shown state: no parent means it is out of view. The
// content is refreshed when the panel is put back; the first press relies on what the constructor
// sets up.
void TQMainWindowController::showPlayList()
{
    QWidget *area = m_mainVC->view();
    if (!m_playListView) {
        m_playListView = new TQPlayListView(m_playerVC);
        ViewConstraints::pinEdges(m_playListView, area);
    } else if (!m_playListView->parentWidget()) {
        ViewConstraints::pinEdges(m_playListView, area);
        m_playListView->refreshUI();
    } else {
        // Out of every view; the panel is kept for the next press.
        ViewConstraints::removeFromSuperview(m_playListView);
    }
}

void TQMainWindowController::showNotiView()
{
    if (!TQTool::isLoginedByUserId()) {
        TQTool::showAlertWithMsg(QStringLiteral("请登录"));
        return;
    }
    loadHiddenViews();
    if (m_notiVC->isHidden()) {
        m_notiVC->showNotiView();
        m_notiVC->view()->raise();
    } else {
        m_notiVC->hideNotiView();
    }
}

void TQMainWindowController::QRCodeShow(const QVariantMap &info)
{
    loadHiddenViews();
    if (!m_QRCode)
        return;
    // A true "isShow" hides the label, and a missing key reads as false and shows it.
    const bool hidden = info.value(QStringLiteral("isShow")).toBool();
    if (!hidden && m_QRCode->pixmap().isNull())
        m_QRCode->setPixmap(NSImage::imageNamed(QStringLiteral("Corawave_Wechat_large"), QSize(200, 200)));
    m_QRCode->setHidden(hidden);
}
