/*
 * Builds the title bar and turns clicks and typing in it into calls on shared objects: the page
 * router for back, search results and settings, the popover manager for closing the search
 * popover, and the main window controller for messages and the window itself. The constructor lays
 * everything out once; a later resize moves just the right-hand group. Search runs from a press in
 * the box, which opens the popover, through edits that refill it, to Enter, which pushes a results
 * page.
 */
#include "window/TQMainTopView.h"

#include "account/TQSetVC.h"
#include "controls/TQButton.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQPopoverManager.h"
#include "foundation/TQTool.h"
#include "foundation/TQWindowMetrics.h"
#include "foundation/ViewLayer.h"
#include "platform/NSImage.h"
#include "platform/NSNotificationCenter.h"
#include "platform/TQTrace.h"
#include "search/TQSearchMainViewController.h"
#include "search/TQSearchPopVC.h"
#include "window/TQMainWindowController.h"

#include <QDebug>
#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QUrl>

TQMainTopView::TQMainTopView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TQMainTopView"));
    ViewLayer::setBackgroundColor(this, QColor(40, 40, 40));
    initUI();
    NSNotificationCenter::defaultCenter()->addObserver(this, QStringLiteral("SearchNow"),
                                                       [this](const NSNotification &) { hidePop(); });
}

void TQMainTopView::initUI()
{
    constexpr int h = 48;
    // Centres a control of the given height in the 48-pixel bar: a 32-pixel button gets y = (48 -
    // 32) / 2 = 8.
    auto centreY = [](int size) { return (h - size) / 2; };
    m_preBtn = TQButton::buttonWithNormalImage(QStringLiteral("icn_button_titlebar_back_normal"),
                                               QStringLiteral("icn_button_titlebar_back_hover"), QString(), this,
                                               [this](TQButton *) { preInterface(); });
    m_preBtn->setParent(this);
    m_preBtn->setGeometry(8, centreY(32), 32, 32);
    m_nxtBtn = TQButton::buttonWithNormalImage(QStringLiteral("icn_button_titlebar_forward_normal"),
                                               QStringLiteral("icn_button_titlebar_forward_hover"), QString(), this,
                                               [this](TQButton *) { preInterface(); });
    m_nxtBtn->setParent(this);
    m_nxtBtn->setGeometry(8 + 32 + 12, centreY(32), 32, 32);

    m_searchView = new QWidget(this);
    m_searchView->setObjectName(QStringLiteral("searchView"));
    // Continues the row by sums: the second button starts at 8 + 32 + 12 = 52, so the box starts
    // at 52 + 32 + 12 = 96. A changed width or gap has to be carried through both lines.
    m_searchView->setGeometry(52 + 32 + 12, centreY(32), 360, 32);
    m_searchView->setStyleSheet(QStringLiteral("#searchView{background: rgba(255,255,255,31); border-radius: 16px;}"));
    auto *magnifier = new QLabel(m_searchView);
    magnifier->setPixmap(NSImage::imageNamed(QStringLiteral("icn_indicator_inputfield_search"), QSize(32, 32)));
    magnifier->setGeometry(0, 0, 32, 32);
    m_searchBar = new QLineEdit(m_searchView);
    m_searchBar->setObjectName(QStringLiteral("searchBar"));
    m_searchBar->setFrame(false);
    m_searchBar->setFont(TQTool::FontSize(14));
    m_searchBar->setStyleSheet(QStringLiteral("QLineEdit{color: white; background: transparent;}"));
    m_searchBar->setGeometry(32 + 12, (32 - 18) / 2, 300, 18);
    m_searchBar->installEventFilter(this);
    // textEdited fires for the user's typing but not for setText(), so filling the box from code
    // does not refill the popover.
    connect(m_searchBar, &QLineEdit::textEdited, this, &TQMainTopView::controlTextDidChange);
    connect(m_searchBar, &QLineEdit::returnPressed, this, &TQMainTopView::enterPressed);

    // The right group: 280 x 47 at the top right corner.
    auto *group = new QWidget(this);
    group->setObjectName(QStringLiteral("rightGroup"));
    group->resize(280, 47);
    auto *cart = TQButton::buttonWithNormalImage(QStringLiteral("icn_button_titlebar_cart_hover"),
                                                 QStringLiteral("icn_button_titlebar_cart_hover"), QString(), this,
                                                 [this](TQButton *) { shop(); });
    cart->setParent(group);
    cart->setGeometry(0, (47 - 32) / 2, 32, 32);
    auto *link = new QLabel(QStringLiteral("下载商城"), group);
    link->setObjectName(QStringLiteral("shopLink"));
    link->setFont(TQTool::FontSize(14));
    link->setAlignment(Qt::AlignCenter);
    link->setStyleSheet(QStringLiteral("color: rgb(215,171,114); background: rgb(40,40,40);"));
    link->setGeometry(32, (47 - 14) / 2, 70, 14);
    link->installEventFilter(this);
    static const char *names[3] = {"notification", "settings", "enlarge"};
    for (int tag = 0; tag < 3; ++tag) {
        auto *line = new QWidget(group);
        ViewLayer::setBackgroundColor(line, QColor(255, 255, 255, 38));
        // Dividers and buttons share a 56-pixel step: dividers at x = 114, 170 and 226, buttons 12
        // further on at 126, 182 and 238. The last button ends at 270, inside the 280-pixel group.
        line->setGeometry(114 + tag * 56, (47 - 24) / 2, 1, 24);
        const QString base = QStringLiteral("icn_button_titlebar_%1_").arg(QLatin1String(names[tag]));
        // The tag is captured by value because the loop variable is gone by the time of a click;
        // it is also the index in m_right and the case in rightBtnClick().
        m_right[tag] = TQButton::buttonWithNormalImage(base + QStringLiteral("normal"), base + QStringLiteral("hover"),
                                                       QString(), this,
                                                       [this, tag](TQButton *) { rightBtnClick(tag); });
        m_right[tag]->setParent(group);
        m_right[tag]->setObjectName(QStringLiteral("rightBtn%1").arg(tag));
        m_right[tag]->setGeometry(126 + tag * 56, (47 - 32) / 2, 32, 32);
    }
    m_group = group;

    m_popOverVC = std::make_shared<TQSearchPopVC>();
}

// Acts on presses without consuming them: the base filter returns false, so the line edit still
// gets the press and places its caret. The shop label is recognised by object name, as no member
// keeps it; renaming it in initUI() alone would silence the link.
bool TQMainTopView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_searchBar && event->type() == QEvent::MouseButtonPress)
        searchBarClick();
    if (watched->objectName() == QLatin1String("shopLink") && event->type() == QEvent::MouseButtonPress)
        shop();
    return QWidget::eventFilter(watched, event);
}

void TQMainTopView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_group->move(width() - m_group->width(), 0);
}

QString TQMainTopView::shopURL()
{
    return TQAppConfig::shopURL();
}

void TQMainTopView::preInterface()
{
    TQInterfaceSkipManager::shared()->removeAboverVC();
}

void TQMainTopView::shop()
{
    QDesktopServices::openUrl(QUrl(shopURL()));
}

void TQMainTopView::searchBarClick()
{
    // Default content is requested at every press, even when the box already holds text; the next
    // edit passes the text on.
    m_popOverVC->request_NormalData();
    QLineEdit *bar = m_searchBar;
    // In the window under the box, so typing goes on in the box.
    m_popOverVC->showBelow(m_searchView, m_searchView->rect(), QSize(364, 340), [bar] {
        if (QWidget *w = bar->window())
            if (QWidget *f = w->focusWidget())
                f->clearFocus();
    });
    // Comes after the popover is shown, so that the box ends up with the keyboard focus.
    m_searchBar->setFocus();
}

void TQMainTopView::controlTextDidChange(const QString &text)
{
    qCDebug(cwTrace) << text;
    if (!text.isEmpty())
        m_popOverVC->reloadPopView(text);
    else
        m_popOverVC->request_NormalData();
}

void TQMainTopView::enterPressed()
{
    TQInterfaceSkipManager::shared()->insertAboverVC(std::make_shared<TQSearchMainViewController>(m_searchBar->text()));
}

void TQMainTopView::hidePop()
{
    TQPopoverManager::shared()->hidePopover();
}

void TQMainTopView::rightBtnClick(int tag)
{
    NSWindow *w = TQMainWindowController::shared()->window();
    if (tag == 2) {
        // The screen the window is on decides, not the primary one.
        QScreen *screen = w->screen();
        // Below 1920 pixels of screen width the button does nothing, the same threshold from which
        // contentSizeLimits() allows the large size.
        if (!screen || screen->geometry().width() < 1920)
            return;
        const QSize small(TQWindowMetrics::kSmallWidth, TQWindowMetrics::kSmallHeight);
        const QSize large(TQWindowMetrics::kLargeWidth, TQWindowMetrics::kLargeHeight);
        if (TQWindowMetrics::mainWindowWidth() == TQWindowMetrics::kLargeWidth) {
            // The limits change before resize() because Qt clamps a resize to them. With both set
            // to small, the window cannot be dragged to another size.
            w->setMinimumSize(small);
            w->setMaximumSize(small);
            w->resize(small);
            // As a zoom does: back to the frame it had before, place included.
            if (m_unzoomedAt)
                w->move(*m_unzoomedAt);
            m_unzoomedAt.reset();
        } else {
            // Taken before the growth, because keepOnScreen() may shift the enlarged window and
            // the old position would be lost.
            m_unzoomedAt = w->frameGeometry().topLeft();
            w->setMinimumSize(small);
            w->setMaximumSize(large);
            w->resize(large);
        }
    } else if (tag == 0) {
        TQMainWindowController::shared()->showNotiView();
    } else if (tag == 1) {
        // Closes the settings page it opened (wherever it lies), never another overlay.
        auto *router = TQInterfaceSkipManager::shared();
        auto open = m_setVC.lock();
        // A destroyed page gives a null lock(), and one still alive but out of the router's list
        // is not open either, so closing it with the back button needs no word to this view. A
        // true result also means the list is not empty, which last() below relies on.
        const bool isOpen = open && router->upVcs().contains(open);
        if (!isOpen) {
            auto page = std::make_shared<TQSetVC>();
            m_setVC = page;
            router->insertAboverVC(page);
            m_isSetHidden = false;
        } else {
            // The router pops only the top page: another overlay over the settings page stays.
            if (router->upVcs().last() == open)
                router->removeAboverVC();
            m_isSetHidden = true;
        }
    }
}
