#pragma once
#include "foundation/TQWindowController.h"
#include "player/TQPlayListAppearDelegate.h"
#include "player/bar/TQPlayListView.h"

#include <QLabel>
#include <QPointer>
#include <QSize>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <utility>

class TQNavController;
class TQMenuController;
class TQMainViewController;
class TQNotiVC;
class TQPlayerVC;


// The one application window: sidebar, title bar, content area and player bar, two sizes.
class TQMainWindowController : public TQWindowController, public TQPlayListAppearDelegate
{
    Q_OBJECT
public:
    // Made once by the composition root (TQAppObjects), with the function that makes the player
    // bar's controller (and what it stands on) when the window places the bar; shared() answers
    // that one. Made on first use, the window takes TQPlayerVC::shared().
    static TQMainWindowController *make(std::function<TQPlayerVC *()> makeBar);
    static TQMainWindowController *shared();

    static constexpr int kWidth = 1192;
    static constexpr int kHeight = 720;
    static constexpr int kPlayerBarHeight = 96;
    static constexpr int kSidebarWidth = 240;
    static constexpr int kTitleBarHostHeight = 72;
    // A resize is told ("InfoNotification") this long after it.
    static constexpr int kInfoDelayMs = 100;

    // Size limits for a main screen of the given width: minimum first, maximum second.
    static std::pair<QSize, QSize> contentSizeLimits(int screenWidth);
    // The snapping rule for a proposed frame size.
    QSize windowWillResize(const QSize &proposed) const;
    // Schedules one "InfoNotification" 0.1 s later.
    void windowDidResize();

    bool isResize() const { return m_isResize; }
    void setIsResize(bool on) { m_isResize = on; }

    void showPlayList() override;
    void showNotiView();
    // "TQQRCode": the value under "isShow" is the image's hidden flag.
    void QRCodeShow(const QVariantMap &info);

    TQNavController *navVC() const { return m_navVC; }
    TQMenuController *menuVC() const { return m_menuVC; }
    TQMainViewController *mainVC() const { return m_mainVC; }
    TQPlayerVC *playerVC() const { return m_playerVC; }
    // The player bar's view, placed along the bottom.
    QWidget *playerView() const { return m_playerView; }
    // The queue panel: null until the first showPlayList.
    TQPlayListView *playListView() const { return m_playListView; }
    // Both are built on first use or once the first frame is drawn.
    TQNotiVC *notiVC();
    QLabel *QRCode();

    // Applies the size limits for the current main screen.
    void applySizeLimits(int screenWidth);

protected:
    NSWindow *loadWindow() override;
    void windowDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TQMainWindowController();
    void setViewController();
    // Every route of TQPageRoutes: the pages, windows and lists of the areas above the pages.
    void fillRoutes();
    void loadHiddenViews();
    void keepOnScreen();

    TQNavController *m_navVC = nullptr;
    TQMenuController *m_menuVC = nullptr;
    TQMainViewController *m_mainVC = nullptr;
    TQPlayerVC *m_playerVC = nullptr;
    std::function<TQPlayerVC *()> m_makeBar;
    QPointer<QWidget> m_playerView;
    QPointer<TQPlayListView> m_playListView;
    std::shared_ptr<TQNotiVC> m_notiVC;
    QPointer<QLabel> m_QRCode;
    bool m_isResize = false;
    QSize m_toldSize; // the last size a "did resize" was told for
};
