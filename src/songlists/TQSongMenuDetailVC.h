#pragma once
// The page of one of the service's song lists: opened with its id, a home song-list card or a
// song-list card; asks for the list's detail and its comments at once.
#include "foundation/TQMainBaseController.h"
#include "foundation/TQOffMainThread.h"
#include "home/TQMusicMenuModel.h"
#include "models/TQStreamingRecommendListModel.h"
#include "songlists/TQSongMenuDetaiModel.h"

class TQSongMenuDetailView;

class TQSongMenuDetailVC : public TQMainBaseController
{
    Q_OBJECT
public:
    static constexpr qint64 kCommentPageSize = 999;
    TQSongMenuDetailVC();

    void setSongMenuId(qint64 songMenuId);
    void setAlbumModel(const TQStreamingRecommendListModelPtr &model);
    void setMenuModel(const TQMusicMenuModelPtr &model);
    TQStreamingRecommendListModelPtr albumModel() const { return m_albumModel; }
    TQSongMenuDetailView *songView() const { return m_songView; }

signals:
    void detailArrived();
    void commentsArrived();

protected:
    void viewDidLoad() override;

private:
    void setData();
    void requestList(qint64 musiclistId);
    void requestComments(qint64 musiclistId);

    TQStreamingRecommendListModelPtr m_albumModel;
    TQSongMenuDetailView *m_songView = nullptr;
    // A list of thousands of tracks is read off the main thread.
    TQOffMainThread::Latest<TQSongMenuDetaiModelPtr> m_detailReads{this};
};
