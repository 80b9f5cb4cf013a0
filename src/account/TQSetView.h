#pragma once
// The settings page's view: a header with "设置" over a table of five fixed rows.
#include "foundation/TQBaseView.h"
#include "foundation/TQTableView.h"

class TQSetView : public TQBaseView, public TQTableViewDataSource
{
    Q_OBJECT
public:
    explicit TQSetView(QWidget *parent = nullptr);

    TQTableView *setTableView() const { return m_table; }

    int numberOfRows(TQTableView *) override { return 5; }
    int heightOfRow(TQTableView *, int) override { return 60; }
    QWidget *viewForRow(TQTableView *table, int row) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_header = nullptr;
    QWidget *m_line = nullptr;
    TQTableView *m_table = nullptr;
};
