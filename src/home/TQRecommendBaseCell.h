#pragma once
// The base of every home row kind: the dark row with its header strip, the row height rule of
// the home page, and the row factory that takes a row from the table's pool or makes one.
#include "foundation/TQTableView.h"
#include "home/TQCollectionHeader.h"

#include <QPointer>
#include <QWidget>

class TQRecommendBaseCell : public QWidget
{
    Q_OBJECT
public:
    explicit TQRecommendBaseCell(const QRect &frame, QWidget *parent = nullptr);

    // Row height in points for a layout name; `isLarge` while the window is exactly 1800 wide.
    static double cellHeight(const QString &layoutName, bool isLarge);

    TQCollectionHeader *sectionHeader() const { return m_sectionHeader; }

    // A pooled row of that identifier, else a new one as wide as the table and 300 high.
    template <class Cell> static Cell *cellWithTableView(TQTableView *table, const QString &identifier)
    {
        if (QWidget *pooled = table ? table->makeViewWithIdentifier(identifier) : nullptr)
            if (auto *cell = qobject_cast<Cell *>(pooled))
                return cell;
        auto *cell = new Cell(QRect(0, 0, table ? table->viewport()->width() : 0, 300));
        cell->initUI();
        TQTableView::setIdentifier(cell, identifier);
        return cell;
    }

    // The row's one-time set-up; the base builds the dark layer and the header.
    virtual void initUI();

protected:
    void resizeEvent(QResizeEvent *event) override;

    QPointer<TQCollectionHeader> m_sectionHeader;
};
