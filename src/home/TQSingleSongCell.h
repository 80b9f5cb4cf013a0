#pragma once
// The home row "单曲": recommended songs and the day, week and month charts in four tabs; on a
// chart tab a dropdown picks the category. A click plays the tab's whole list from that song.
#include "home/TQCollectionGrid.h"
#include "home/TQRecommendBaseCell.h"
#include "home/TQSingleMusicModel.h"
#include "home/TQSingleSongItem.h"

// The column titles "单曲名" / "艺术家" over a song list.
class TQSingleExpView : public QWidget
{
    Q_OBJECT
public:
    explicit TQSingleExpView(QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_inner = nullptr;
};

class TQSingleSongCell : public TQRecommendBaseCell, public TQSongSheetMoveDelegate, public TQSingleSongItemDelegate
{
    Q_OBJECT
public:
    explicit TQSingleSongCell(const QRect &frame);
    ~TQSingleSongCell() override;
    static TQSingleSongCell *cellWithTableView(TQTableView *table);
    void initUI() override;

    void setSingleSongs(const QList<TQSingleMusicModelPtr> &recommended,
                        const QList<QList<TQSingleMusicCategoryModelPtr>> &charts);

    void songSheetPrevious(bool) override {}
    void singleSongSwitch(qint64 index) override;
    void singleSongFilter(qint64 index) override;
    void songSheetMore() override;
    void TQSingleSongItemPlayClicked(int index) override;
    void InfoNotificationAction();
    // What a click on row `index` does.
    void playFrom(int index);

    qint64 currentIndex() const { return m_currentIndex; }
    qint64 currentFilter() const { return m_currentFilter; }
    const QList<TQSingleMusicModelPtr> &items() const { return m_items; }
    TQCollectionGrid *musicList() const { return m_musicList; }
    TQSingleExpView *expView() const { return m_expView; }
    TQSingleExpView *expViewTwo() const { return m_expViewTwo; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<TQSingleMusicModelPtr> songsOf(qint64 tab, qint64 category) const;
    QList<TQSingleMusicCategoryModelPtr> chart(qint64 tab) const;
    void layoutStrips();

    QList<TQSingleMusicModelPtr> m_recommended;
    QList<QList<TQSingleMusicCategoryModelPtr>> m_charts;
    QList<TQSingleMusicModelPtr> m_items;
    qint64 m_currentIndex = 0;
    qint64 m_currentFilter = 0;
    bool m_resized = false;
    TQCollectionGrid *m_musicList = nullptr;
    TQSingleExpView *m_expView = nullptr;
    TQSingleExpView *m_expViewTwo = nullptr;
};
