/*
 * Feeds a table with a list of texts and reports the picked row through a callback. The view is
 * its own table's data source: setList swaps the texts and reloads, the mark setters go over the
 * cells the table already has, and viewForRow gives a newly requested cell the same marks.
 */
#pragma once
// The list of the list popover: one 33-point row per text, the current choice marked.
#include "foundation/TQBaseView.h"
#include "foundation/TQTableView.h"
#include <QStringList>
#include <functional>

class TQBubbleView : public TQBaseView, public TQTableViewDataSource
{
    Q_OBJECT
public:
    using CallBack = std::function<void(int index, const QString &text)>;

    TQBubbleView(const QStringList &titles, CallBack popCallBack, QWidget *parent = nullptr);

    void setList(const QStringList &list);
    QStringList list() const { return m_list; }
    // Both only recolour the rows.
    void setSelectedIndex(int index);
    int selectedIndex() const { return m_selectedIndex; }
    void setIsHighLight(bool on);
    bool isHighLight() const { return m_isHighLight; }

    TQTableView *bubbleView() const { return m_table; }

    int numberOfRows(TQTableView *table) override;
    int heightOfRow(TQTableView *table, int row) override;
    QWidget *viewForRow(TQTableView *table, int row) override;
    // Closes the shared popover, then calls the callback with the row and its text; a null
    // callback is skipped.
    bool shouldSelectRow(TQTableView *table, int row) override;

protected:
    bool event(QEvent *event) override;

private:
    void addBackView();
    void markRows();

    QStringList m_list;
    CallBack m_callBack;
    TQTableView *m_table = nullptr;
    // Row 0 is marked until a caller says otherwise; an index outside the list, such as -1, marks
    // no row.
    int m_selectedIndex = 0;
    bool m_isHighLight = false;
};
