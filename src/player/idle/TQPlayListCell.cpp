/*
 * Builds a one-label row widget and supplies rows for a table, taking a reusable one where the
 * table has it and tagging new ones with the same identifier.
 */
#include "player/idle/TQPlayListCell.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQTableView.h"
#include "foundation/TQTool.h"

#include <QVBoxLayout>

TQPlayListCell::TQPlayListCell(QWidget *parent) : QWidget(parent)
{
    m_label = TQTool::unBorderEditTextField(this);
    m_label->setStringValue(QStringLiteral("hello"));
    auto *pin = new QVBoxLayout(this);
    pin->setContentsMargins(0, 0, 0, 0);
    pin->addWidget(m_label);
}

TQPlayListCell *TQPlayListCell::cellWithTableView(TQTableView *table)
{
    const QString id = QStringLiteral("TQPlayListCell");
    auto *cell = table ? qobject_cast<TQPlayListCell *>(table->makeViewWithIdentifier(id)) : nullptr;
    // A null table or a reusable view of another class also lands here, so the caller gets a cell
    // either way.
    if (!cell) {
        cell = new TQPlayListCell;
        TQTableView::setIdentifier(cell, id);
    }
    return cell;
}
