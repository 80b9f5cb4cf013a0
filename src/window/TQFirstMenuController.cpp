/*
 * Stacks four page views under a tab bar and brings the chosen one to the front. Only the home
 * page is built with the view; the other three wait for the first frame, or for the first tab
 * switch or getter that needs them. The page views sit in m_views in tab order, so a tab's index
 * is also its page's index. All pages share one rectangle below the bar, set again whenever the
 * page view is resized.
 */
#include "window/TQFirstMenuController.h"
#include "platform/TQLongLived.h"

#include "catalogue/TQCategoryGridVC.h"
#include "catalogue/TQRankController.h"
#include "foundation/TQFirstFrame.h"
#include "foundation/ViewLayer.h"
#include "home/TQRecommendController.h"
#include "songlists/TQSongMenuController.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <mutex>

std::shared_ptr<TQFirstMenuController> TQFirstMenuController::make()
{
    return TQLongLivedPage<TQFirstMenuController>::make();
}

std::shared_ptr<TQFirstMenuController> TQFirstMenuController::shared()
{
    return TQLongLivedPage<TQFirstMenuController>::get("TQFirstMenuController");
}

TQFirstMenuController::TQFirstMenuController() = default;

void TQFirstMenuController::viewDidLoad()
{
    TQMenuViewController::viewDidLoad();
    setUI();
}

void TQFirstMenuController::setUI()
{
    QWidget *page = view();
    page->setObjectName(QStringLiteral("TQFirstMenuControllerView"));
    ViewLayer::setBackgroundColor(page, QColor(40, 40, 40));
    m_optionView = new TQOptionalView({QStringLiteral("首页"), QStringLiteral("歌单"), QStringLiteral("分类"),
                                       QStringLiteral("排行")},
                                      page);
    m_optionView->setTqdelegate(this);
    m_optionView->show();

    // All four controllers are made here, but the views of the last three are not asked for until
    // loadHiddenPages. The getters can therefore tell from m_recommend whether setUI has run.
    m_recommend = std::make_shared<TQRecommendController>();
    m_song = std::make_shared<TQSongMenuController>();
    m_category = std::make_shared<TQCategoryGridVC>();
    m_rank = std::make_shared<TQRankController>();
    addPage(m_recommend.get());
    // The page is a plain QWidget, so its resizes reach layoutPages through this filter.
    page->installEventFilter(this);
    // The three hidden tabs are built once the first frame is drawn: nothing of theirs is on it.
    // Whatever reaches for them sooner builds them then.
    TQFirstFrame::then(page, page, [this] { loadHiddenPages(); });
    layoutPages();
}

void TQFirstMenuController::addPage(NSViewController *vc)
{
    QWidget *v = vc->view(); // every page sends its first requests as its view loads
    v->setParent(view());
    v->show();
    // Each page added later goes beneath the earlier ones, so building the hidden tabs leaves the
    // page in front where it is.
    v->lower(); // under the page at the front and any page opened over the tabs
    m_views.append(v);
}

void TQFirstMenuController::loadHiddenPages()
{
    // Without m_recommend, setUI has not yet made the controllers. The flag stays false then, so a
    // later call can still build the pages.
    if (m_hiddenLoaded || !m_recommend)
        return;
    // Set before the pages are added: a call that comes back here while their views load returns
    // at once instead of adding them twice.
    m_hiddenLoaded = true;
    // The order must match the tab titles in setUI, because switchOptionalIndex uses the tab's
    // index directly in m_views.
    for (NSViewController *vc : QList<NSViewController *>{m_song.get(), m_category.get(), m_rank.get()})
        addPage(vc);
    layoutPages();
}

bool TQFirstMenuController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view() && event->type() == QEvent::Resize)
        layoutPages();
    return TQMenuViewController::eventFilter(watched, event);
}

void TQFirstMenuController::layoutPages()
{
    QWidget *page = view();
    // The bar is 384 wide and centred: a page 1000 wide puts it at 308. The pages start at 48,
    // just under it, so raising one does not cover the bar.
    m_optionView->setGeometry((page->width() - 384) / 2, 0, 384, 48);
    for (const QPointer<QWidget> &v : m_views)
        if (v)
            v->setGeometry(0, 48, page->width(), qMax(0, page->height() - 48));
}

QList<QPointer<QWidget>> TQFirstMenuController::views() const
{
    // Building on demand changes members, hence the cast in this const getter and in the three
    // below.
    const_cast<TQFirstMenuController *>(this)->loadHiddenPages();
    return m_views;
}

TQSongMenuController *TQFirstMenuController::songController() const
{
    const_cast<TQFirstMenuController *>(this)->loadHiddenPages();
    return m_song.get();
}

TQCategoryGridVC *TQFirstMenuController::categoryGridController() const
{
    const_cast<TQFirstMenuController *>(this)->loadHiddenPages();
    return m_category.get();
}

TQRankController *TQFirstMenuController::rankController() const
{
    const_cast<TQFirstMenuController *>(this)->loadHiddenPages();
    return m_rank.get();
}

// Does not build the hidden tabs; until they exist, only the home view can be found.
QWidget *TQFirstMenuController::frontView() const
{
    // The last of the page views among the children lies at the front.
    const QObjectList kids = const_cast<TQFirstMenuController *>(this)->view()->children();
    // Qt keeps children in stacking order and raise() moves a widget to the end, so the search
    // runs backwards. Children that are not pages, such as the tab bar, are passed over.
    for (auto it = kids.crbegin(); it != kids.crend(); ++it)
        for (const QPointer<QWidget> &v : m_views)
            if (v && v.data() == *it)
                return v;
    return nullptr;
}

void TQFirstMenuController::switchOptionalIndex(qint64 index)
{
    // Must come before the range test: with only the home page built, index 1 would be out of
    // range.
    loadHiddenPages();
    if (index < 0 || index >= m_views.size() || !m_views.at(index))
        return;
    m_views.at(index)->raise();
    if (index == 0 && m_recommend->recommendView()) {
        QScrollBar *bar = m_recommend->recommendView()->recommendView()->verticalScrollBar();
        // Coming to the home tab moves its list down by one step. QScrollBar clamps the value, so
        // at the very bottom nothing moves.
        bar->setValue(bar->value() + 1);
    }
}

void TQFirstMenuController::moveToFront(qint64 index)
{
    m_optionView->clickOptionalIndex(index);
}
