/*
 * Lists category groups as rows with the collapse row last, and passes tag choices on to the
 * delegate. Collapsing empties m_categories after saving it in m_temp, expanding copies it back,
 * and either way the rows are rebuilt.
 */
#include "catalogue/idle/TQCategoryTopView.h"

#include "catalogue/TQGridScrollView.h"

TQCategoryTopView::TQCategoryTopView(QWidget *parent) : TQBaseView(parent)
{
    m_cateTableView = new TQGridScrollView(this);
    m_collapseRow = TQCateTopThreeCell::cellWithTableView(nullptr);
    m_collapseRow->setDelegate(this);
}

TQCategoryTopView *TQCategoryTopView::CategoryTopParentVC(NSViewController *rootVC)
{
    auto *v = new TQCategoryTopView;
    v->m_rootVC = rootVC;
    return v;
}

void TQCategoryTopView::setCategories(const QList<Group> &categories)
{
    // While collapsed the new groups are only stored; the next expansion shows them from m_temp.
    m_categories = categories;
    m_temp = categories;
    if (!m_isHidden)
        reloadData();
}

void TQCategoryTopView::reloadData()
{
    m_cateTableView->setGeometry(32, 0, qMax(0, width() - 32), height());
    // The scroll view's parts are cleared before the rows are deleted. The collapse row is not in
    // m_rows, so it survives and is added again at the end.
    m_cateTableView->clearParts();
    qDeleteAll(m_rows);
    m_rows.clear();
    for (const Group &g : std::as_const(m_categories)) {
        TQCateTopTwoCell *row = TQCateTopTwoCell::cellWithTableView(m_cateTableView->content());
        row->setDelegate(this);
        if (const auto *song = std::get_if<TQSongParentCateModelPtr>(&g))
            row->setSongParentModel(*song);
        else
            row->setSubListModel(std::get<TQCategorySubListModelPtr>(g));
        // Every row is one line high, whatever its tags need.
        m_cateTableView->addPart(row, 40);
        m_rows.append(row);
    }
    m_cateTableView->addPart(m_collapseRow, 40);
}

void TQCategoryTopView::retractCell(bool collapse)
{
    m_isHidden = collapse;
    showOrHide(collapse);
}

void TQCategoryTopView::showOrHide(bool collapse)
{
    if (collapse) {
        // Saved before clearing, or the groups would be lost. Calls must alternate between true
        // and false, as upDown makes them: a second true would save the empty list.
        m_temp = m_categories;
        m_categories.clear();
    } else {
        m_categories = m_temp;
    }
    if (m_delegate)
        m_delegate->retractCategory(collapse);
    // Runs after the delegate, so a size it sets for this view is the one used for the layout.
    reloadData();
}

void TQCategoryTopView::cateChoose(qint64 categoryId, const QString &tagName)
{
    if (m_delegate)
        m_delegate->cateChoose(categoryId, tagName);
}
