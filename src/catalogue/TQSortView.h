#pragma once
// The sort panel of the filter and sort bar: six sort orders, one per row; a click on a row
// tells the bar its index. No row stays marked.
#include "foundation/TQBaseView.h"

#include <QList>
#include <QStringList>

class TQBaseTextField;

class TQHideSortDelagate
{
public:
    virtual ~TQHideSortDelagate() = default;
    virtual void sortIndex(qint64 index) = 0;
    virtual void hideSort() = 0;
};

class TQSortCell : public QWidget
{
    Q_OBJECT
public:
    explicit TQSortCell(QWidget *parent = nullptr);
    void setSortName(const QString &name);
    TQBaseTextField *text() const { return m_text; }
    bool isHovered() const { return m_hovered; }
    void setHovered(bool inside);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TQBaseTextField *m_text = nullptr;
    QWidget *m_line = nullptr;
    bool m_hovered = false;
};

class TQSortView : public TQBaseView
{
    Q_OBJECT
public:
    explicit TQSortView(QWidget *parent = nullptr);
    void setDelegate(TQHideSortDelagate *delegate) { m_delegate = delegate; }
    void cancelSort();
    // A click on row n as the pointer would.
    void clickRow(int row);
    QStringList sortNames() const { return m_sortNames; }
    const QList<TQSortCell *> &rows() const { return m_rows; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TQHideSortDelagate *m_delegate = nullptr;
    QStringList m_sortNames;
    QWidget *m_header = nullptr;
    QWidget *m_closeBtn = nullptr;
    QWidget *m_sortTableView = nullptr;
    QList<TQSortCell *> m_rows;
};
