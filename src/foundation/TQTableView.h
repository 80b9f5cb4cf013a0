#pragma once
// A one-column table of row views in a scroll view: rows come from a data source, row views are
// reused by identifier, and a press on a row asks the data source whether it may be selected.
#include <QHash>
#include <QList>
#include <QScrollArea>

class TQTableView;
class TQViewsInSight;

class TQTableViewDataSource
{
public:
    virtual ~TQTableViewDataSource() = default;
    virtual int numberOfRows(TQTableView *table) = 0;
    virtual int heightOfRow(TQTableView *table, int row) = 0;
    // The view showing the row; get one with makeViewWithIdentifier() where possible.
    virtual QWidget *viewForRow(TQTableView *table, int row) = 0;
    virtual bool shouldSelectRow(TQTableView *, int) { return true; }
};

class TQTableView : public QScrollArea
{
    Q_OBJECT
public:
    explicit TQTableView(QWidget *parent = nullptr);

    void setDataSource(TQTableViewDataSource *source) { m_source = source; }
    TQTableViewDataSource *dataSource() const { return m_source; }
    // Only the rows in sight exist as views: the others are made when they come into sight or
    // are asked for by viewAtRow, and those gone out of sight are reused. For tables of any
    // length (a reply, a table of the database). With `keepsRowsMade`, a row's view stays once
    // made until the next reload, so a row keeps what the user did in it.
    void setMakesRowsInSight(bool on, bool keepsRowsMade = false);

    // Asks the data source again for every row (in sight).
    void reloadData();
    int numberOfRows() const;
    // The view showing the row, made now when it is out of sight.
    QWidget *viewAtRow(int row) const;
    // In the table's document coordinates.
    QRect rectOfRow(int row) const;
    int rowAt(const QPoint &documentPos) const;
    int selectedRow() const { return m_selected; }
    void scrollRowToVisible(int row);

    // A pooled row view made earlier with this identifier, or null.
    QWidget *makeViewWithIdentifier(const QString &identifier);
    static void setIdentifier(QWidget *view, const QString &identifier);
    static QString identifier(const QWidget *view);

    void setBackgroundColor(const QColor &color);
    QWidget *documentView() const { return widget(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Moves the focus on without scrolling to it: only the user scrolls the rows.
    bool focusNextPrevChild(bool next) override;

private:
    void layoutRows();
    QWidget *rowView(int row);
    void recycle(QWidget *view);

    TQTableViewDataSource *m_source = nullptr;
    TQViewsInSight *m_sight = nullptr;
    QList<QWidget *> m_rows;
    QList<int> m_heights;
    QHash<QString, QList<QWidget *>> m_pool;
    int m_selected = -1;
};
