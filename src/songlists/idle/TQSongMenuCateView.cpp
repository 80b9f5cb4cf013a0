/*
 * Shows category groups as table rows. setCategories stores the list and reloads the table, which
 * then asks this view, its data source, for the count, the height and the widget of its rows; both
 * kinds of cell get this view as their delegate.
 */
#include "songlists/idle/TQSongMenuCateView.h"

TQSongMenuCateView::TQSongMenuCateView(QWidget *parent) : TQBaseView(parent)
{
    m_cateTableView = new TQTableView(this);
    m_cateTableView->setObjectName(QStringLiteral("cateTableView"));
    m_cateTableView->setBackgroundColor(QColor(40, 40, 40));
    m_cateTableView->setDataSource(this);
}

void TQSongMenuCateView::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    m_cateTableView->setGeometry(32, 0, qMax(0, width() - 32), height());
}

void TQSongMenuCateView::setCategories(const QList<TQSongParentCateModelPtr> &categories)
{
    m_categories = categories;
    m_cateTableView->reloadData();
}

int TQSongMenuCateView::numberOfRows(TQTableView *)
{
    // One more than the groups, for the collapse row: 3 groups give 4 rows, and row 3 fails the
    // size test in viewForRow and so becomes the collapse cell.
    return int(m_categories.size()) + 1;
}

int TQSongMenuCateView::heightOfRow(TQTableView *, int)
{
    return 40;
}

QWidget *TQSongMenuCateView::viewForRow(TQTableView *table, int row)
{
    if (row < m_categories.size()) {
        TQCateTopTwoCell *cell = TQCateTopTwoCell::cellWithTableView(table);
        cell->setDelegate(this);
        cell->setSongParentModel(m_categories.at(row));
        return cell;
    }
    TQCateTopThreeCell *collapse = TQCateTopThreeCell::cellWithTableView(table);
    collapse->setDelegate(this);
    return collapse;
}
