/*
 * Creates an empty cell as the table's child, named with its identity.
 */
#include "catalogue/idle/TQCategorySubCell.h"

TQCategorySubCell *TQCategorySubCell::cellWithTableView(QWidget *table)
{
    auto *cell = new TQCategorySubCell(table);
    cell->setObjectName(QString::fromLatin1(kIdentity));
    return cell;
}
