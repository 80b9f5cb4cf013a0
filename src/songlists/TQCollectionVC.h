#pragma once
// The one "我的收藏" page: favourite albums, song lists and songs, fetched again each time the
// page is shown.
#include "foundation/TQOffMainThread.h"
#include "home/TQMusicMenuModel.h"
#include "models/TQLatesReleaseAlbumModel.h"
#include "models/TQSingelerecommendedMusicModel.h"
#include "songlists/TQAppearController.h"

#include <memory>

class TQMyCollectionView;

class TQCollectionVC : public TQAppearController
{
    Q_OBJECT
public:
    static constexpr qint64 kPageSize = 999;
    // Made once by the composition root (TQAppObjects); shared() answers that one.
    static std::shared_ptr<TQCollectionVC> make();
    static std::shared_ptr<TQCollectionVC> shared();
    TQCollectionVC();

    void setData();
    TQMyCollectionView *myCollectionView() const { return m_myCollectionView; }

signals:
    // One of the three lists was taken into its tab.
    void listArrived();

protected:
    void viewDidLoad() override;
    void viewWillAppear() override { setData(); }

private:
    TQMyCollectionView *m_myCollectionView = nullptr;
    // Lists of up to 999 entries are read off the main thread; the reply that came last shows.
    TQOffMainThread::Latest<QList<TQLatesReleaseAlbumModelPtr>> m_albumReads{this};
    TQOffMainThread::Latest<QList<TQSingelerecommendedMusicModelPtr>> m_musicReads{this};
    TQOffMainThread::Latest<QList<TQMusicMenuModelPtr>> m_songMenuReads{this};
};
