/*
 * Shows the filter panel: a fixed header with reset and close, and below it a scrolling list of
 * option sections plus a tile that opens the longer label list. The choice itself lives in the
 * isSelected flags of the shared option records; tiles and section chips are redrawn from them.
 * Choosing, clearing and resetting first change the flags and the display, then report four values
 * to the delegate. Nothing here remembers the last values sent, since they are read from the flags
 * each time.
 */
#include "catalogue/TQFilterView.h"

#include "catalogue/TQFilterSectionView.h"
#include "catalogue/TQFilterTagItem.h"
#include "catalogue/TQGridScrollView.h"
#include "catalogue/TQMoreBrandItem.h"
#include "controls/TQButton.h"
#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "home/TQCollectionGrid.h"

#include <QGraphicsDropShadowEffect>

TQFilterView::TQFilterView(QWidget *parent) : TQBaseView(parent)
{
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(3);
    shadow->setOffset(1, 1);
    shadow->setColor(Qt::black);
    setGraphicsEffect(shadow);
    m_filterNames = {QStringLiteral("会员类型"), QStringLiteral("音乐格式"), QStringLiteral("采样率&比特深度"),
                     QStringLiteral("厂牌")};
    m_header = new TQBaseView(this);
    TQBaseTextField *title = TQTool::unBorderEditTextField(m_header);
    title->setStringValue(QStringLiteral("筛选"));
    title->setTextColor(Qt::white);
    title->setFont(TQTool::FontSize(18));
    title->setGeometry(32, 15, 50, 20);
    m_reset = TQTapTextFeild::TapTextFeildNormalColor(Qt::transparent, Qt::transparent, QColor(171, 171, 171),
                                                      Qt::white);
    m_reset->setParent(m_header);
    m_reset->setObjectName(QStringLiteral("resetTile"));
    m_reset->setStringValue(QStringLiteral("重置"));
    m_reset->setTapFont(TQTool::FontSize(18));
    // right() is x plus width minus 1, hence the extra 1: 32 + 50 + 12 puts the reset text at x
    // 94.
    m_reset->setGeometry(title->geometry().right() + 1 + 12, 15, 50, 20);
    m_reset->setTapDown([this](TQTapTextFeild *) { resetFilter(); });
    m_closeBtn = TQButton::buttonWithImage(
        QStringLiteral("icn_button_titlebar_close_normal"), this, [this](TQButton *) { closePress(); }, false);
    m_closeBtn->setObjectName(QStringLiteral("closeFilter"));
    m_closeBtn->setParent(m_header);

    m_scroll = new TQGridScrollView(this);
    // The section number s ties together the title, the header in m_sectionDict, the grid's
    // position in m_grids and the list from options(), so the order of m_filterNames has to match
    // the section constants.
    for (int s = 0; s < SectionCount; ++s) {
        auto *header = new TQFilterSectionView;
        header->setTitle(m_filterNames.at(s));
        header->clearChoice = [this, s] { clearSection(s); };
        m_sectionDict.insert(s, header);
        m_scroll->addPart(header, 40);
        auto *grid = new TQCollectionGrid;
        grid->setObjectName(QStringLiteral("filterSection%1").arg(s));
        grid->setItemSize(QSize(130, 40));
        grid->setBackgroundColor(QColor(40, 40, 40));
        // The callbacks look the options up when called and keep no copy, so a new model needs
        // just a reload to show.
        grid->setItems<TQFilterTagItem>(
            QString::fromLatin1(TQFilterTagItem::kIdentity), [this, s] { return int(options(s).size()); },
            [this, s](TQFilterTagItem *tile, int i) { tile->setFilterSubModel(options(s).at(i)); },
            [this, s](int i) { chooseOption(s, i); });
        m_grids.append(grid);
        m_scroll->addPart(grid, 0, QMargins(32, 0, 32, 0));
    }
    auto *more = new TQCollectionGrid;
    more->setObjectName(QStringLiteral("filterSection4"));
    more->setItemSize(QSize(430, 37));
    more->setBackgroundColor(QColor(40, 40, 40));
    more->setItems<TQMoreBrandItem>(
        QString::fromLatin1(TQMoreBrandItem::kIdentity), [] { return 1; }, [](TQMoreBrandItem *, int) {},
        [this](int) { chooseOption(MoreBrands, 0); });
    m_grids.append(more);
    m_scroll->addPart(more, 0, QMargins(32, 20, 32, 20));
    m_scroll->reloadData();
}

void TQFilterView::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    m_header->setGeometry(0, 0, width(), 50);
    m_closeBtn->setGeometry(width() - 32 - 18, (50 - 18) / 2, 18, 18);
    m_scroll->setGeometry(0, 50, width() + 15, qMax(0, height() - 50));
    if (m_moreBrandView)
        m_moreBrandView->setGeometry(rect());
}

// Returns a copy of the list, but its entries point to the model's own records, so setting
// isSelected through it changes the model. Until a model is set every section is empty and its
// grid has no tiles.
QList<TQFilterSubModelPtr> TQFilterView::options(int section) const
{
    if (!m_filterModel)
        return {};
    switch (section) {
    case Grades:
        return m_filterModel->grades;
    case Formats:
        return m_filterModel->formats;
    case BitRates:
        return m_filterModel->bitRates;
    case Brands:
        return m_filterModel->brands;
    default:
        return {};
    }
}

void TQFilterView::reloadGrids()
{
    m_scroll->reloadData();
}

void TQFilterView::setFilterModel(const TQFilterModelPtr &model)
{
    m_filterModel = model;
    reloadGrids();
}

// Makes the option the single choice of its section and sends the whole filter. Clicking the
// option that is already chosen keeps it and sends again; clearing is done through the chip. The
// more-labels tile is handled first, as it has no option list and sends nothing by itself.
void TQFilterView::chooseOption(int section, int index)
{
    if (section == MoreBrands) {
        m_moreBrandView = new TQMoreBrandView(this);
        m_moreBrandView->setDelegate(this);
        m_moreBrandView->setGeometry(rect());
        m_moreBrandView->show();
        m_moreBrandView->raise();
        return;
    }
    const auto list = options(section);
    if (index < 0 || index >= list.size())
        return;
    // Clearing the whole section first keeps at most one option set: with option 1 chosen, a click
    // on 3 leaves 3 alone.
    for (const auto &o : list)
        o->isSelected = false;
    list.at(index)->isSelected = true;
    // Tiles take their colour from their records.
    if (TQCollectionGrid *grid = m_grids.value(section)) {
        // Recolours the existing tiles in place, without reloading the grids.
        for (int i = 0; i < grid->itemCount(); ++i)
            if (auto *tile = qobject_cast<TQFilterTagItem *>(grid->itemAt(i)))
                tile->setIsSelected(list.at(i)->isSelected);
    }
    m_sectionDict.value(section)->setSelectString(list.at(index)->name);
    sendChoice();
}

// Called from the chip in the section's header. The flags are cleared before the reload and the
// send, since both read them; this section then goes out as an empty string and the others keep
// their values.
void TQFilterView::clearSection(int section)
{
    for (const auto &o : options(section))
        o->isSelected = false;
    m_sectionDict.value(section)->setSelectString(QString());
    reloadGrids();
    sendChoice();
}

void TQFilterView::moreBrand(const TQFilterSubModelPtr &brand)
{
    if (!brand)
        return;
    // This one request carries the label from the long list. The label section keeps its own
    // choice and header, and the next choice in the panel sends that again.
    sendChoice(brand);
}

// Reads the first selected option of each section, with an empty string for a section without a
// choice. The delegate's order is grade, bit rate, format, label, which differs from the order on
// screen. With just a grade of id 2 chosen it sends 2 and three empty strings; a label passed in
// takes the place of the section's own.
void TQFilterView::sendChoice(const TQFilterSubModelPtr &otherBrand)
{
    auto chosen = [this](int section) -> QVariant {
        for (const auto &o : options(section))
            if (o->isSelected)
                return o->sentId();
        return QString("");
    };
    if (m_delegate)
        m_delegate->filterGrade(chosen(Grades), chosen(BitRates), chosen(Formats),
                                otherBrand ? otherBrand->sentId() : chosen(Brands));
}

void TQFilterView::resetFilter()
{
    for (TQFilterSectionView *header : std::as_const(m_sectionDict))
        header->setSelectString(QString());
    // allOptions also covers the categories, which have no section in this panel. Before a model
    // arrives there are no flags to clear, but the delegate is still told.
    if (m_filterModel)
        for (const auto &o : m_filterModel->allOptions())
            o->isSelected = false;
    reloadGrids();
    if (m_delegate)
        m_delegate->filterGrade(QString(""), QString(""), QString(""), QString(""));
}

// The view does not hide itself: the delegate closes the bar and deselects the tab, which keeps
// the two in step.
void TQFilterView::closePress()
{
    if (m_delegate)
        m_delegate->hideFilter();
}
