#pragma once
// The home row "歌单": the recommended song lists, one line of tiles a page (4, or 6 in the
// large window), paged by the header's arrows; a click opens the song-list page.
#include "home/TQCollectionGrid.h"
#include "home/TQRecommendBaseCell.h"
#include "models/TQStreamingRecommendListModel.h"

class TQSongSheetCell : public TQRecommendBaseCell, public TQSongSheetMoveDelegate
{
    Q_OBJECT
public:
    explicit TQSongSheetCell(const QRect &frame);
    ~TQSongSheetCell() override;
    static TQSongSheetCell *cellWithTableView(TQTableView *table);
    void initUI() override;

    void setSongSheets(const QList<TQStreamingRecommendListModelPtr> &songSheets);
    void songSheetPrevious(bool previous) override;
    void singleSongSwitch(qint64) override {}
    void singleSongFilter(qint64) override {}
    void songSheetMore() override {}
    void InfoNotificationAction();
    void clickTile(int index);

    qint64 currentPage() const { return m_currentPage; }
    qint64 lineNumber() const { return m_lineNumber; }
    qsizetype pageCount() const { return m_groupItems.size(); }
    QList<TQStreamingRecommendListModelPtr> currentItems() const { return m_groupItems.value(m_currentPage); }
    TQCollectionGrid *musicSheet() const { return m_musicSheet; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<TQStreamingRecommendListModelPtr> m_songSheets;
    QList<QList<TQStreamingRecommendListModelPtr>> m_groupItems;
    qint64 m_currentPage = 0;
    qint64 m_lineNumber = 4;
    TQCollectionGrid *m_musicSheet = nullptr;
    QWidget *m_clip = nullptr;
};
