#pragma once
// Row views of the account area's tables: a pooled one of the identifier, or a new one.
#include "foundation/TQTableView.h"

template <class Cell> Cell *TQReuseCell(TQTableView *table, const QString &identifier)
{
    if (auto *cell = qobject_cast<Cell *>(table->makeViewWithIdentifier(identifier)))
        return cell;
    auto *cell = new Cell;
    TQTableView::setIdentifier(cell, identifier);
    return cell;
}
