/*
 * Shows one category as a title over stacked group rows. setCategoryModel keeps the groups to
 * show, writes the title and rebuilds the rows, whose heights come from the group records. The
 * rows open the pages of their own tags; the title opens one for the whole category. The cell
 * doesn't size itself: its owner must give it a height that fits the rows.
 */
#include "catalogue/TQCategoryCell.h"

#include "catalogue/TQCategoryController.h"
#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"

TQCategoryCell::TQCategoryCell(QWidget *parent) : QWidget(parent)
{
    ViewLayer::setBackgroundColor(this, QColor(40, 40, 40));
    const QColor bg(40, 40, 40), grey(171, 171, 171);
    m_title = TQTapTextFeild::TapTextFeildNormalColor(bg, bg, grey, grey);
    m_title->setParent(this);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setTapFont(TQTool::FontSize(18));
    m_title->setAlignMent(Qt::AlignLeft | Qt::AlignVCenter);
    m_title->setTapDown([this](TQTapTextFeild *) { titleClicked(); });
    m_categorySubView = new QWidget(this);
    m_categorySubView->setObjectName(QStringLiteral("categorySubView"));
    m_separator = TQTool::splitLine(this);
    ViewLayer::setBackgroundColor(m_separator, grey);
}

void TQCategoryCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_title->setGeometry(0, 32, 200, 20);
    const int top = int(TQCategoryModel::kGroupsTop), below = int(TQCategoryModel::kBelowGroups);
    // Clamped at 0, because a cell not yet given its height is smaller than the two margins
    // together.
    m_categorySubView->setGeometry(0, top, width(), qMax(0, height() - top - below));
    m_separator->setGeometry(0, height() - below, width(), 1);
    // Only the width follows the cell; the heights were set from the records in reloadGroups.
    for (TQCateTopTwoCell *row : std::as_const(m_rows))
        row->resize(width(), row->height());
}

void TQCategoryCell::setCategoryModel(const TQCategoryModelPtr &model)
{
    m_categoryModel = model;
    if (!model)
        return;
    // The row leaves the first group out and shows the others, from the second on.
    m_cateLists = model->subLists.mid(1);
    // This text also becomes the header of the page that titleClicked opens.
    m_title->setStringValue(model->categoryName + QStringLiteral("全部"));
    reloadGroups();
}

void TQCategoryCell::reloadGroups()
{
    // Rows are made anew for each record, so nothing of the former category stays in them.
    qDeleteAll(m_rows);
    m_rows.clear();
    int y = 0;
    for (const auto &group : std::as_const(m_cateLists)) {
        TQCateTopTwoCell *row = TQCateTopTwoCell::cellWithTableView(m_categorySubView);
        row->setDelegate(this);
        row->setSubListModel(group);
        row->setCategoryId(m_categoryModel->categoryId);
        row->setTopName(m_categoryModel->categoryName);
        // Rows stack without gaps: heights 80 and 40 put them at y 0 and 80. A null group gets a
        // row of height 0 and moves nothing.
        const int h = group ? int(group->cateAllH) : 0;
        row->setGeometry(0, y, m_categorySubView->width(), h);
        row->show();
        y += h;
        m_rows.append(row);
    }
}

void TQCategoryCell::titleClicked()
{
    if (!m_categoryModel)
        return;
    auto page = std::make_shared<TQCategoryController>();
    // A tag id of 0 asks for the category as a whole; the empty texts leave the other filters
    // unset.
    page->request_filterModels(m_categoryModel->categoryId, 0, 0, QString(""), QString(""), QString(""),
                               QStringLiteral("DS"), m_title->stringValue());
    TQInterfaceSkipManager::shared()->insertAboverVC(page);
}
