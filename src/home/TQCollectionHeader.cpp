/*
 * Builds the title strip of a home row and the optional parts beside it, and turns clicks on them
 * into calls on the row's delegate. setColumns has to come before setTypes, because the tab bar is
 * created there from the stored names. Text changes and resizes end in layoutParts, which places
 * the arrows, the link and the category box from the right edge inwards. A tab click arrives in
 * switchFilter; a click on the category box opens a popover through down, and the choice comes
 * back in pickFilter.
 */
#include "home/TQCollectionHeader.h"

#include "controls/TQButton.h"
#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQBaseView.h"
#include "foundation/TQPopoverManager.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "platform/NSImage.h"

#include <QLabel>
#include <cmath>

namespace {
constexpr int kCateBoxWidth = 85;
constexpr int kArrowInset = 12;
constexpr int kCateTitleLeft = 12;
constexpr int kArrowSide = 18;
// Between the name and the arrow.
constexpr int kCateGap = 4;
constexpr int kListWidth = 86;
// The list popover's rows keep 12 points clear on either side of their text.
constexpr int kListTextInsets = 24;
// The box never grows closer than this to the tab bar.
constexpr int kTabBarGap = 16;

// Rounds up, since widget geometry is in whole pixels: a text measuring 61.2 gets 62, where 61
// would be too narrow for it.
int measuredWidth(const QString &text, qreal points, int maxHeight)
{
    const QSizeF s = TQTool::sizeOfStr(text, TQTool::FontSize(points), QSizeF(999, maxHeight), NSLineBreakMode(1));
    return int(std::ceil(s.width()));
}
} // namespace

TQCollectionHeader::TQCollectionHeader(QWidget *parent) : QWidget(parent)
{
    ViewLayer::setBackgroundColor(this, QColor(40, 40, 40));
    m_title = TQTool::unBorderEditTextField(this);
    m_title->setFont(TQTool::FontSize(24));
    m_title->setTextColor(Qt::white);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_title->show();
    // Only the title exists at this point; layoutParts skips each part whose pointer is still
    // null.
    layoutParts();
}

void TQCollectionHeader::setTitleString(const QString &title)
{
    m_title->setStringValue(title);
    m_titleWidth = measuredWidth(title, 24, 24);
    layoutParts();
}

// Parts that are not listed are never created and their pointers stay null, which is why the other
// methods test a pointer before using it.
void TQCollectionHeader::setTypes(const QList<int> &types)
{
    m_types = types;
    // "更多" first: the arrows and the category box are placed against it.
    if (types.contains(More)) {
        m_moreArrow = new QLabel(this);
        m_moreArrow->setPixmap(NSImage::imageNamed(QStringLiteral("icn_button_content_next_normal"), QSize(18, 18)));
        m_moreArrow->setScaledContents(true);
        m_moreArrow->show();
        m_moreButton = TQButton::buttonWithTitle(
            QStringLiteral("更多"), this, [this](TQButton *) { menuClick(); }, false, Qt::AlignLeft, Qt::white,
            TQTool::FontSize(18), true);
        m_moreButton->setParent(this);
        m_moreButton->setObjectName(QStringLiteral("moreButton"));
        m_moreWidth = measuredWidth(QStringLiteral("更多"), 18, 18) + 2;
        m_moreButton->show();
    }
    if (types.contains(PageArrows)) {
        m_next = TQButton::buttonWithNormalImage(QStringLiteral("icn_button_titlebar_forward_normal"),
                                                 QStringLiteral("icn_button_titlebar_forward_hover"), QString(), this,
                                                 [this](TQButton *) { next(); });
        m_previous = TQButton::buttonWithNormalImage(QStringLiteral("icn_button_titlebar_back_normal"),
                                                     QStringLiteral("icn_button_titlebar_back_hover"), QString(), this,
                                                     [this](TQButton *) { previous(); });
        for (TQButton *b : {m_next.data(), m_previous.data()}) {
            b->setParent(this);
            b->show();
        }
        m_next->setObjectName(QStringLiteral("nextButton"));
        m_previous->setObjectName(QStringLiteral("previousButton"));
    }
    // The dropdown variant brings its own tab bar, so Tabs need not be listed beside it.
    if (types.contains(Tabs) || types.contains(TabsAndDropdown)) {
        m_tabBox = new QWidget(this);
        m_tabBar = TQFilterAlbumView::FilterAlbumView(m_columns);
        m_tabBar->setParent(m_tabBox);
        // The header is the bar's delegate, so a tab click reaches switchFilter here before the
        // row hears of it.
        m_tabBar->setDelegate(this);
        m_tabBox->show();
        m_tabBar->show();
    }
    if (types.contains(TabsAndDropdown)) {
        auto *box = new TQBaseView(this);
        box->setObjectName(QStringLiteral("cateBox"));
        ViewLayer::setCornerRadius(box, 3);
        ViewLayer::setBackgroundColor(box, QColor(59, 59, 59));
        m_cateBox = box;
        m_cateTitle = TQTapTextFeild::TapTextFeildNormalColor(QColor(59, 59, 59), QColor(59, 59, 59),
                                                              QColor(171, 171, 171), Qt::white);
        m_cateTitle->setParent(box);
        // Stands in until setFilters supplies a first name; an empty filter list leaves it
        // showing.
        m_cateTitle->setStringValue(QStringLiteral("古典"));
        m_cateTitleWidth = measuredWidth(QStringLiteral("古典"), 14, 18) + 1;
        m_cateTitle->setTapFont(TQTool::FontSize(14));
        m_cateTitle->tapText()->setTextColor(Qt::white);
        m_cateTitle->tapText()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Only a name longer than the header has room for is cut, at its end.
        m_cateTitle->tapText()->setTruncatesTail(true);
        // The name and the arrow both open the same list.
        m_cateTitle->setTapDown([this](TQTapTextFeild *) { down(); });
        m_downButton = TQButton::buttonWithImage(
            QStringLiteral("icn_button_dropdown_down_normal"), this, [this](TQButton *) { down(); }, false);
        m_downButton->setParent(box);
        m_cateTitle->show();
        m_downButton->show();
        // The bar starts with its first tab selected, and switchFilter shows the box only for the
        // other tabs.
        box->hide();
    }
    layoutParts();
}

// Changes visibility only. layoutParts goes by whether the link exists, not whether it is shown,
// so the arrows and the category box do not shift when it is hidden.
void TQCollectionHeader::setIsHideMore(bool hide)
{
    if (m_moreButton)
        m_moreButton->setVisible(!hide);
    if (m_moreArrow)
        m_moreArrow->setVisible(!hide);
}

// Goes back to the first entry without telling the delegate. An empty list leaves the shown name
// and the index as they were.
void TQCollectionHeader::setFilters(const QStringList &filters)
{
    m_filters = filters;
    if (!filters.isEmpty()) {
        showFilterName(filters.first());
        m_filterIndex = 0;
    }
}

void TQCollectionHeader::showFilterName(const QString &name)
{
    // Headers without a dropdown have no place for the name, so setFilters and pickFilter can
    // still be called on them.
    if (!m_cateTitle)
        return;
    m_cateTitle->setStringValue(name);
    // The box is as wide as the name needs beside the arrow (85 at least), so a chart's names
    // ("周榜·古典") show whole.
    m_cateTitleWidth = measuredWidth(name, 14, 18) + 1;
    if (m_cateBox)
        m_cateBox->setToolTip(name);
    layoutParts();
}

// Both arrows use one delegate call: true asks for the previous page, false for the next.
void TQCollectionHeader::previous()
{
    if (m_delegate)
        m_delegate->songSheetPrevious(true);
}

void TQCollectionHeader::next()
{
    if (m_delegate)
        m_delegate->songSheetPrevious(false);
}

void TQCollectionHeader::menuClick()
{
    if (m_delegate)
        m_delegate->songSheetMore();
}

void TQCollectionHeader::switchFilter(qint64 index)
{
    if (m_delegate)
        m_delegate->singleSongSwitch(index);
    // The first tab goes with the "更多" link, the others with the category box: index 0 hides the
    // box and shows the link, index 2 does the reverse. Without a box the link is left alone.
    if (m_cateBox) {
        const bool show = index != 0;
        m_cateBox->setVisible(show);
        setIsHideMore(!show);
    }
}

void TQCollectionHeader::down()
{
    if (!m_cateBox)
        return;
    // The popover may report a pick after the header is gone; the guarded pointer is null by then
    // and the pick is dropped.
    QPointer<TQCollectionHeader> self(this);
    // As wide as its longest name needs (86 at least), so every entry shows whole.
    int listWidth = kListWidth;
    // A name measuring 70 needs 70 + 1 + 24 = 95 and widens the list; one measuring 50 needs 75,
    // so the list stays at 86.
    for (const QString &f : std::as_const(m_filters))
        listWidth = qMax(listWidth, measuredWidth(f, 14, 14) + 1 + kListTextInsets);
    // Each entry takes 32 in height, so five filters give a list 160 high.
    TQPopoverManager::shared()->showPopover(m_filters, m_cateBox->rect(), m_cateBox, 1,
                                            QSize(listWidth, 32 * int(m_filters.size())), int(m_filterIndex), false,
                                            [self](int index, const QString &) {
                                                if (self)
                                                    self->pickFilter(index);
                                            });
}

void TQCollectionHeader::pickFilter(qint64 index)
{
    // The filters can be replaced while the popover is open, so the index is checked against the
    // current list.
    if (index < 0 || index >= m_filters.size())
        return;
    // The delegate is called before the name and index change: during the call currentFilterIndex
    // still gives the former entry.
    if (m_delegate)
        m_delegate->singleSongFilter(index);
    showFilterName(m_filters.at(index));
    m_filterIndex = index;
}

void TQCollectionHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void TQCollectionHeader::layoutParts()
{
    const int w = width();
    m_title->setGeometry(0, 2, m_titleWidth, 24);
    int moreLeft = w - 32;
    // The arrow and the link are created together in setTypes, so one test covers both; the same
    // holds for the two page arrows.
    if (m_moreArrow) {
        m_moreArrow->setGeometry(w - 32 - 18, 7, 18, 18);
        moreLeft = w - 32 - 18 - m_moreWidth;
        m_moreButton->setGeometry(moreLeft, 7, m_moreWidth, 18);
    }
    if (m_next) {
        // With a width of 800 and a link 40 wide, the link starts at 710, so the next arrow ends
        // at 694 and starts at 662, and the previous one starts at 618.
        const int nextRight = m_moreButton ? moreLeft - 16 : w - 32;
        m_next->setGeometry(nextRight - 32, 0, 32, 32);
        m_previous->setGeometry(nextRight - 32 - 12 - 32, 0, 32, 32);
    }
    if (m_tabBox) {
        m_tabBox->setGeometry(m_titleWidth + 50, 0, 400, 32);
        m_tabBar->setGeometry(0, (32 - 24) / 2, 400, 24);
    }
    if (m_cateBox) {
        // Without a "更多" link the box keeps the place the link would have had.
        const int right = m_moreButton ? moreLeft - 10 : w - 32;
        // What the box needs besides its text: 12 + 4 + 18 + 12 = 46. A name of 30 would need 76
        // and gets the minimum of 85; a name of 60 gets 106.
        const int chrome = kCateTitleLeft + kCateGap + kArrowSide + kArrowInset;
        int boxWidth = qMax(kCateBoxWidth, chrome + m_cateTitleWidth);
        // It grows to the left, up to the tab bar.
        const int room = right - (m_tabBox ? m_tabBox->geometry().right() + 1 + kTabBarGap : 0);
        boxWidth = qMax(kCateBoxWidth, qMin(boxWidth, room));
        m_cateBox->setGeometry(right - boxWidth, 0, boxWidth, 32);
        m_downButton->setGeometry(boxWidth - kArrowInset - kArrowSide, (32 - kArrowSide) / 2, kArrowSide, kArrowSide);
        m_cateTitle->setGeometry(kCateTitleLeft, 5, qMax(0, boxWidth - chrome), 18);
    }
}
