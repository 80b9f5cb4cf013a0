/*
 * Keeps two album lists, their paged forms and the position being shown, and serves as delegate to
 * its own section header. The paged lists are derived from the full ones and are rebuilt together
 * when data arrives or InfoNotification is posted. Tab and page number together select what
 * currentCards returns, which is what the grid draws.
 */
#pragma once
// The home row "专辑": latest releases and recommended albums in two tabs, a page of tiles at a
// time (12, or 20 in the large window), the more-albums page from "更多".
#include "home/TQCollectionGrid.h"
#include "home/TQRecommendBaseCell.h"
#include "models/TQLatesReleaseAlbumModel.h"
#include "models/TQRecommendedAlbummodelModel.h"

#include <variant>

class TQAlbumCell : public TQRecommendBaseCell, public TQSongSheetMoveDelegate
{
    Q_OBJECT
public:
    using Card = std::variant<TQLatesReleaseAlbumModelPtr, TQRecommendedAlbummodelModelPtr>;

    explicit TQAlbumCell(const QRect &frame);
    ~TQAlbumCell() override;
    static TQAlbumCell *cellWithTableView(TQTableView *table);
    void initUI() override;

    void setNewestModels(const QList<TQLatesReleaseAlbumModelPtr> &latest,
                         const QList<TQRecommendedAlbummodelModelPtr> &recommended);

    void songSheetPrevious(bool previous) override;
    void singleSongSwitch(qint64 index) override;
    // Part of the delegate interface; this row does nothing on a filter choice.
    void singleSongFilter(qint64) override {}
    void songSheetMore() override;
    void InfoNotificationAction();

    qint64 currentIndex() const { return m_currentIndex; }
    qint64 currentPage() const { return m_currentPage; }
    qint64 lineNumber() const { return m_lineNumber; }
    qsizetype pageCount() const;
    QList<Card> currentCards() const;
    TQCollectionGrid *album() const { return m_album; }
    QString latestTabTitle() const;
    void clickTile(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutPages();

    QList<TQLatesReleaseAlbumModelPtr> m_latest;
    QList<TQRecommendedAlbummodelModelPtr> m_recommended;
    QList<QList<TQLatesReleaseAlbumModelPtr>> m_groupNewItems;
    QList<QList<TQRecommendedAlbummodelModelPtr>> m_groupRecommendItems;
    // 0 shows the latest releases, any other value the recommended albums.
    qint64 m_currentIndex = 0;
    // Counts from 0 within the current tab and goes back to 0 on a tab switch.
    qint64 m_currentPage = 0;
    // Tiles per page, set again by layoutPages.
    qint64 m_lineNumber = 12;
    TQCollectionGrid *m_album = nullptr;
    // Null until initUI; resizeEvent uses that to tell whether the grid exists.
    QWidget *m_clip = nullptr;
};
