#pragma once
// The "单曲" tab of the favourites: "全部播放" over one row per favourite track.
#include "foundation/TQBaseView.h"
#include "foundation/TQTableView.h"
#include "net/models/TQSingelerecommendedMusicModel.h"

class TQButton;

class TQCollectionSingleView : public TQBaseView, public TQTableViewDataSource
{
    Q_OBJECT
public:
    explicit TQCollectionSingleView(QWidget *parent = nullptr);

    void setSingleArray(const QList<TQSingelerecommendedMusicModelPtr> &array);
    const QList<TQSingelerecommendedMusicModelPtr> &singleArray() const { return m_singleArray; }
    void playAll();

    TQTableView *singleView() const { return m_singleView; }
    TQButton *playAllButton() const { return m_playAllBtn; }

    int numberOfRows(TQTableView *table) override;
    int heightOfRow(TQTableView *table, int row) override;
    QWidget *viewForRow(TQTableView *table, int row) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<TQSingelerecommendedMusicModelPtr> m_singleArray;
    QWidget *m_band = nullptr;
    TQButton *m_playAllBtn = nullptr;
    TQTableView *m_singleView = nullptr;
};
