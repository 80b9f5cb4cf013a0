#pragma once
// A band with "全部播放" over one row per track (TQCollectionSingCell, 65 high): the favourite
// songs and the recently played list. The table makes views only for the rows in sight, so the
// list may be of any length.
#include "foundation/TQBaseView.h"
#include "foundation/TQTableView.h"

#include <QList>

#include <functional>

class TQButton;
class TQCollectionSingCell;

class TQPlayAllListView : public TQBaseView, public TQTableViewDataSource
{
    Q_OBJECT
public:
    // The band, 80 high, across the view at `bandTop` with the button 32 in from its right edge;
    // the table under it from `tableLeft` to the view's right edge and bottom.
    TQPlayAllListView(QWidget *parent, int bandTop, int tableLeft);

    virtual void playAll() = 0;
    TQTableView *singleView() const { return m_singleView; }
    TQButton *playAllButton() const { return m_playAllBtn; }

    int numberOfRows(TQTableView *table) override;
    int heightOfRow(TQTableView *table, int row) override;
    QWidget *viewForRow(TQTableView *table, int row) override;

protected:
    virtual int rowCount() const = 0;
    // Shows record `row` in a row (which then numbers itself).
    virtual void fillRow(TQCollectionSingCell *cell, int row) const = 0;
    void resizeEvent(QResizeEvent *event) override;

private:
    const int m_bandTop;
    const int m_tableLeft;
    QWidget *m_band = nullptr;
    TQButton *m_playAllBtn = nullptr;
    TQTableView *m_singleView = nullptr;
};

// The same over a list of records of one kind: how a record fills its row and what "全部播放"
// does with the list are given when it is made.
template <class Record> class TQPlayAllList : public TQPlayAllListView
{
public:
    using Fill = std::function<void(TQCollectionSingCell *cell, const Record &record)>;
    using PlayAll = std::function<void(const QList<Record> &records)>;

    TQPlayAllList(QWidget *parent, int bandTop, int tableLeft, Fill fill, PlayAll play)
        : TQPlayAllListView(parent, bandTop, tableLeft)
        , m_fill(std::move(fill))
        , m_play(std::move(play))
    {
    }

    void setSingleArray(const QList<Record> &records)
    {
        m_singleArray = records;
        singleView()->reloadData();
    }
    const QList<Record> &singleArray() const { return m_singleArray; }
    void playAll() override { m_play(m_singleArray); }

protected:
    int rowCount() const override { return int(m_singleArray.size()); }
    void fillRow(TQCollectionSingCell *cell, int row) const override { m_fill(cell, m_singleArray.at(row)); }

private:
    QList<Record> m_singleArray;
    Fill m_fill;
    PlayAll m_play;
};
