#pragma once
// The singles tab of the search result page: song rows under the column titles; a click on a
// row plays that track at once, the play queue left as it is.
#include "models/TQSingleSearchModel.h"
#include "models/TQStreamingMusicModel.h"
#include "search/TQSearchTabVC.h"

class TQSearchResultGrid;
class TQSingleExpView;

class TQSearchSingleSongVC : public TQSearchTabVC
{
    Q_OBJECT
public:
    // A row's width where the page has room for it beside the filter strip.
    static constexpr int kRowWidth = 960;

    explicit TQSearchSingleSongVC(const QString &searchWord);

    void setSingleSongs(const QList<TQSingleModelPtr> &songs);
    const QList<TQSingleModelPtr> &singleSongs() const { return m_singleSongs; }
    TQSearchResultGrid *musicList() const { return m_musicList; }
    TQSingleExpView *expView() const { return m_expView; }
    // collectionView:didSelectItemsAtIndexPaths: for the hit at `index`.
    void playSong(int index);

signals:
    // The details of a clicked track arrived and went to the player (tests wait on it).
    void songDetailHandled(qint64 musicId, bool played);

protected:
    void initUI() override;
    void showResults(const std::any &results) override;

private:
    void detailArrived(const TQStreamingMusicModelPtr &details, qint64 musicId);

    QList<TQSingleModelPtr> m_singleSongs;
    TQSingleExpView *m_expView = nullptr;
    TQSearchResultGrid *m_musicList = nullptr;
    // Only the last clicked row's details are played.
    quint64 m_detailGeneration = 0;
};
