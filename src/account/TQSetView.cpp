/*
 * Lays out the settings page as a header 48 high above a table. The constructor creates the
 * children and makes the view the table's data source; the resize handler places them, as no
 * layout does. The table then asks back for its rows, and each row number maps to a cell class of
 * its own.
 */
#include "account/TQSetView.h"

#include "account/TQSetCell.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"

TQSetView::TQSetView(QWidget *parent) : TQBaseView(parent)
{
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("setHeader"));
    TQBaseTextField *title = TQTool::unBorderEditTextField(m_header);
    title->setStringValue(QStringLiteral("设置"));
    title->setFont(TQTool::FontSize(24));
    title->setTextColor(Qt::white);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title->setGeometry(32, (48 - 24) / 2, 150, 24);
    m_line = TQTool::splitLine(m_header);
    ViewLayer::setBackgroundColor(m_line, QColor(255, 255, 255, 38));

    m_table = new TQTableView(this);
    m_table->setObjectName(QStringLiteral("setTableView"));
    m_table->setBackgroundColor(QColor(40, 40, 40));
    // The source has to be in place before the reload, or there would be no rows to load.
    m_table->setDataSource(this);
    m_table->reloadData();
}

void TQSetView::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    m_header->setGeometry(0, 0, width(), 48);
    // One pixel at y 46, with one header pixel left below it.
    m_line->setGeometry(0, 48 - 2, width(), 1);
    m_table->setGeometry(0, 48, width(), height() - 48);
}

QWidget *TQSetView::viewForRow(TQTableView *table, int row)
{
    switch (row) {
    case 0:
        return TQSetOneCell::cellWithTableView(table);
    case 1:
        return TQSetTwoCell::cellWithTableView(table);
    case 2:
        return TQSetThreeCell::cellWithTableView(table);
    case 3:
        return TQSetFourCell::cellWithTableView(table);
    // Row 4, the last that numberOfRows allows.
    default:
        return TQSetFiveCell::cellWithTableView(table);
    }
}
