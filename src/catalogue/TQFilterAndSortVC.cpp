/*
 * Runs a bar pinned to the right edge of a host page, with a sort panel, a filter panel or both
 * behind tabs. A tab click goes to sort() or filter(), which set selection, stacking and tab
 * insets, and then to sortState(), which slides the bar and lays it out again. The panels report
 * back through the delegate methods; their values are stored here, so a choice in one panel goes
 * out together with the last values from the other. The view's mask is rebuilt on each layout, so
 * it has to follow every change of open state, inset or size.
 */
#include "catalogue/TQFilterAndSortVC.h"

#include "catalogue/CatalogueLog.h"
#include "controls/TQButton.h"
#include "foundation/TQTool.h"
#include "foundation/ViewConstraints.h"
#include "foundation/ViewLayer.h"
#include "net/TQHttpTool.h"

#include <QDebug>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QRegion>

namespace {
constexpr int kStrip = TQFilterAndSortVC::kStripWidth;
} // namespace

TQFilterAndSortVC::TQFilterAndSortVC() = default;

// The two flags are stored before the view is asked for, because viewDidLoad reads them to decide
// which panels and tabs to build. The frame function holds a plain pointer to the bar, so the
// caller must keep the returned shared pointer for as long as the host can run it.
std::shared_ptr<TQFilterAndSortVC> TQFilterAndSortVC::OptionalFilter(bool filter, bool sort, NSViewController *rootVC)
{
    auto bar = std::make_shared<TQFilterAndSortVC>();
    bar->m_isHaveFilter = filter;
    bar->m_isHaveSort = sort;
    bar->m_rootVC = rootVC;
    QWidget *host = rootVC->view();
    QWidget *v = bar->view();
    v->setParent(host);
    // Closed, the bar keeps its full width and hangs out past the host's right edge. In a 1200
    // wide host it starts at x 1136 when closed; opened, it is 549 wide and starts at x 651.
    ViewConstraints::pinFrame(v, host, [b = bar.get()](const QRect &r) {
        const int w = b->m_moved ? 549 : 560;
        const int x = b->m_open ? r.width() - w : r.width() - kStrip;
        return QRect(x, 0, w, r.height());
    });
    v->show();
    v->raise();
    bar->layoutBar();
    return bar;
}

// Maps a row of the sort list to its code, so row 2 gives "LD"; a row outside 0 to 5 gives a null
// string.
QString TQFilterAndSortVC::sortCode(qint64 row)
{
    static const char *const codes[] = {"DS", "LA", "LD", "PA", "PD", "HD"};
    return row >= 0 && row < 6 ? QLatin1String(codes[row]) : QString();
}

void TQFilterAndSortVC::viewDidLoad()
{
    TQViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TQFilterAndSortVCView"));
    ViewLayer::setBackgroundColor(view(), Qt::transparent);
    view()->resize(560, view()->height());
    // Panels are created before the tabs, since later siblings stack higher in Qt and the tabs
    // have to lie over the panels.
    if (m_isHaveFilter) {
        m_filterView = new TQFilterView(view());
        m_filterView->setDelegate(this);
    }
    if (m_isHaveSort) {
        m_sortView = new TQSortView(view());
        m_sortView->setDelegate(this);
    }
    if (m_isHaveSort) {
        m_sortTab = makeTab(QStringLiteral("排序"), QStringLiteral("icn_button_category_sort"), 12, [this] { sort(); });
        m_sortBtn = m_sortTab.button;
        m_sortBtn->setObjectName(QStringLiteral("sortBtn"));
    }
    if (m_isHaveFilter) {
        m_filterTab = makeTab(QStringLiteral("筛选"), QStringLiteral("icn_button_category_filter"), 88,
                              [this] { filter(); });
        m_filterBtn = m_filterTab.button;
        m_filterBtn->setObjectName(QStringLiteral("filterBtn"));
    }
    if (m_sortView)
        m_sortView->hide();
    if (m_filterView)
        m_filterView->hide();
    view()->installEventFilter(this);

    m_grade = QString("0");
    m_bitrate = QString("");
    m_brandId = QString("");
    m_format = QString("");
    m_orderBy = QStringLiteral("");
    // The filter panel is tested when the reply arrives, as a bar built for sorting alone has
    // none; conditionsLoaded is emitted in both cases, but not after a failed request.
    TQHttpTool::request_FilterTagsSuccess(
        [this](const QJsonObject &reply) {
            if (m_filterView)
                m_filterView->setFilterModel(
                    TQFilterModel::FilterModelWithDict(reply.value(QStringLiteral("content")).toObject()));
            emit conditionsLoaded();
        },
        [](const HTTPError &) { qCDebug(cwCatalogue) << "request_FilterTagsSuccess fail"; }, this);
}

// Builds a tab from two sibling boxes, the shadow first so that the background covers it, with the
// button inside the background. Positions are left to placeTab, which needs the view's height;
// `bottom` is the tab's distance from the view's lower edge.
TQFilterAndSortVC::Tab TQFilterAndSortVC::makeTab(const QString &title, const QString &image, int bottom,
                                                  std::function<void()> action)
{
    Tab tab;
    tab.bottom = bottom;
    tab.shadow = new QWidget(view());
    ViewLayer::setBackgroundColor(tab.shadow, QColor(40, 40, 40));
    auto *shadow = new QGraphicsDropShadowEffect(tab.shadow);
    shadow->setBlurRadius(5);
    shadow->setOffset(1, 1);
    shadow->setColor(Qt::black);
    tab.shadow->setGraphicsEffect(shadow);
    tab.background = new QWidget(view());
    ViewLayer::setBackgroundColor(tab.background, QColor(40, 40, 40));
    tab.button = TQButton::buttonWithNormalImage(image + QStringLiteral("_normal"), image + QStringLiteral("_hover"),
                                                 image + QStringLiteral("_highlight"), this,
                                                 [action](TQButton *) { action(); });
    tab.button->setParent(tab.background);
    tab.button->setImagePosition(TQButton::ImagePosition::ImageAbove);
    // Selection and hover redraw the title from these; without them they would blank it.
    tab.button->setNormalTitle(title);
    tab.button->setAlign(Qt::AlignCenter);
    tab.button->setTitleFont(TQTool::FontSize(14));
    TQTool::ButtonTitleColor(tab.button, title, QColor(171, 171, 171), Qt::AlignCenter, TQTool::FontSize(14));
    tab.button->setGeometry((68 - 50) / 2, 10, 50, 50);
    return tab;
}

// Places a tab from the bottom up, and skips one that was never built. In an 800 high view the
// sort tab (bottom 12) starts at y 724 and the filter tab (bottom 88) at y 648, which leaves 12
// pixels between them. An inset of 3 gives x -1, an inset of 0 gives x -4.
void TQFilterAndSortVC::placeTab(const Tab &tab, int rightInset)
{
    if (!tab.background)
        return;
    const int h = view()->height();
    // The tab's right edge lies `rightInset` past the panel's left edge.
    tab.background->setGeometry(kStrip + rightInset - 68, h - tab.bottom - 64, 68, 64);
    const int shadowBottom = tab.bottom == 12 ? 14 : 88;
    tab.shadow->setGeometry(kStrip - 5 - 60, h - shadowBottom - 60, 60, 60);
}

void TQFilterAndSortVC::sendTabToBack(const Tab &tab)
{
    if (!tab.background)
        return;
    // Shadow last, so it ends up behind its tab: the other way round the opaque box lies over
    // the button, hides its title and takes its clicks.
    tab.background->lower();
    tab.shadow->lower();
}

// Gives both panels the same rectangle right of the strip, 485 wide in a 549 wide bar; which one
// is seen depends on show and hide alone. The mask is computed after the tabs are placed, because
// it is made from their geometry.
void TQFilterAndSortVC::layoutBar()
{
    const QRect panel(kStrip, 0, qMax(0, view()->width() - kStrip), view()->height());
    if (m_sortView)
        m_sortView->setGeometry(panel);
    if (m_filterView)
        m_filterView->setGeometry(panel);
    placeTab(m_sortTab, m_sortInset);
    placeTab(m_filterTab, m_filterInset);
    // The bar spans the page's full height, but only its tabs (with their shadows) and the open
    // panel take the pointer: the rows under the rest of the strip keep their hover and clicks.
    QRegion shape;
    // The margin of 6 is the shadow's blur radius of 5 plus its offset of 1, so the mask does not
    // cut the shadow off.
    for (const Tab *tab : {&m_sortTab, &m_filterTab})
        if (tab->background)
            shape += tab->background->geometry().united(tab->shadow->geometry().adjusted(-6, -6, 6, 6));
    if (m_open)
        shape += panel;
    // An empty mask would mean no mask at all: one point outside the view stands for nothing.
    view()->setMask(shape.isEmpty() ? QRegion(-1, -1, 1, 1) : shape);
}

// Watches the bar's own view, so a resize by the host also refreshes panels, tabs and mask. The
// event is passed on, not consumed, and layoutBar does not resize the view, so it cannot trigger
// itself.
bool TQFilterAndSortVC::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view() && event->type() == QEvent::Resize)
        layoutBar();
    return TQViewController::eventFilter(watched, event);
}

void TQFilterAndSortVC::sortState(bool hide, bool)
{
    // Both fields are set before the geometry, because the frame function reads them: from the
    // first toggle on it uses 549 as the width, the same as below.
    m_open = !hide;
    m_moved = true;
    // Re-pinning runs the frame function again.
    if (QWidget *host = view()->parentWidget())
        view()->setGeometry(m_open ? host->width() - 549 : host->width() - kStrip, 0, 549, host->height());
    // Needed besides the resize handling: switching from one open panel to the other leaves the
    // size unchanged, so no resize event comes, yet insets and mask must be updated.
    layoutBar();
}

// Toggles the sort panel: a click on the selected tab closes the bar, any other click opens it or
// switches over from the filter panel. The sort button exists only together with the sort view, so
// the test on the button covers both.
void TQFilterAndSortVC::sort()
{
    if (!m_sortBtn)
        return;
    if (m_sortBtn->selected()) {
        m_sortBtn->setSelected(false);
        sortState(true, false);
        return;
    }
    m_sortBtn->setSelected(true);
    if (m_filterBtn)
        m_filterBtn->setSelected(false);
    // Insets are set ahead of sortState, which ends in the layout that reads them. The active tab
    // reaches 3 pixels over the panel's edge, the other one ends flush with it.
    m_sortInset = 3;
    m_filterInset = 0;
    m_sortView->show();
    // Raised in this order, the panel ends up lowest, then the shadow, then the tab with its
    // button on top.
    m_sortView->raise();
    m_sortTab.shadow->raise();
    m_sortTab.background->raise();
    sendTabToBack(m_filterTab);
    if (m_filterView)
        m_filterView->hide();
    sortState(false, false);
}

// Mirror of sort(), with the same toggle, insets and stacking for the filter tab; the filter
// button likewise implies the filter view.
void TQFilterAndSortVC::filter()
{
    if (!m_filterBtn)
        return;
    if (m_filterBtn->selected()) {
        m_filterBtn->setSelected(false);
        sortState(true, true);
        return;
    }
    if (m_sortBtn)
        m_sortBtn->setSelected(false);
    m_filterBtn->setSelected(true);
    m_filterInset = 3;
    m_sortInset = 0;
    sendTabToBack(m_sortTab);
    if (m_sortView)
        m_sortView->hide();
    m_filterView->show();
    m_filterView->raise();
    m_filterTab.shadow->raise();
    m_filterTab.background->raise();
    sortState(false, true);
}

// Closes the bar on the panel's request. The button must be deselected too, or the next click on
// its tab would count as a closing click and open nothing.
void TQFilterAndSortVC::hideSort()
{
    if (m_sortBtn)
        m_sortBtn->setSelected(false);
    sortState(true, false);
}

void TQFilterAndSortVC::hideFilter()
{
    if (m_filterBtn)
        m_filterBtn->setSelected(false);
    sortState(true, true);
}

// Stores the new order and sends it with the filter values last stored here. The bar stays open.
void TQFilterAndSortVC::sortIndex(qint64 index)
{
    m_orderBy = sortCode(index);
    if (m_gridFilter)
        m_gridFilter(m_grade, m_bitrate, m_format, m_brandId, m_orderBy);
}

void TQFilterAndSortVC::filterGrade(const QVariant &grade, const QVariant &bitrate, const QVariant &format,
                                    const QVariant &brandId)
{
    // Stored even when no callback is set, so that a later sort choice sends the same filter
    // again.
    m_grade = grade;
    m_bitrate = bitrate;
    m_format = format;
    m_brandId = brandId;
    if (m_gridFilter)
        m_gridFilter(grade, bitrate, format, brandId, m_orderBy);
}
