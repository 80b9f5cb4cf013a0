/*
 * Makes a cell with a single fixed label at its top left corner.
 */
#include "catalogue/idle/TQCateTopOneCell.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"

TQCateTopOneCell::TQCateTopOneCell(QWidget *parent) : QWidget(parent)
{
    TQBaseTextField *all = TQTool::unBorderEditTextField(this);
    all->setStringValue(QStringLiteral("全部"));
    all->move(0, 0);
}

TQCateTopOneCell *TQCateTopOneCell::cellWithTableView(QWidget *table)
{
    auto *cell = new TQCateTopOneCell(table);
    cell->setObjectName(QString::fromLatin1(kIdentity));
    // The width is taken from the table once. A null table gives width 0 and a cell without a
    // parent, which the caller then owns.
    cell->setGeometry(0, 0, table ? table->width() : 0, 300);
    return cell;
}
