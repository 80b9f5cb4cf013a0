#include "songlists/TQCollectionVC.h"
#include "platform/TQLongLived.h"

#include "foundation/ViewConstraints.h"
#include "net/TQHttpTool.h"
#include "songlists/SonglistsLog.h"
#include "songlists/TQCollectionAlbumView.h"
#include "songlists/TQCollectionSingleView.h"
#include "songlists/TQCollectionSongMenuView.h"
#include "songlists/TQMyCollectionView.h"

#include <QDebug>
#include <mutex>

namespace {
QJsonValue followList(const QJsonObject &reply)
{
    return reply.value(QStringLiteral("content")).toObject().value(QStringLiteral("list"));
}
} // namespace

std::shared_ptr<TQCollectionVC> TQCollectionVC::make()
{
    return TQLongLivedPage<TQCollectionVC>::make();
}

std::shared_ptr<TQCollectionVC> TQCollectionVC::shared()
{
    return TQLongLivedPage<TQCollectionVC>::get("TQCollectionVC");
}

TQCollectionVC::TQCollectionVC() = default;

void TQCollectionVC::viewDidLoad()
{
    TQAppearController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TQCollectionVCView"));
    m_myCollectionView = new TQMyCollectionView;
    ViewConstraints::pinEdges(m_myCollectionView, view());
}

void TQCollectionVC::setData()
{
    if (!m_myCollectionView)
        return;
    auto failed = [](const HTTPError &e) { qCDebug(cwSonglists) << "favourites request failed" << e.description; };
    TQHttpTool::request_CollectionAlbumsCategoryId(
        0, 0, 0, kPageSize,
        [this](const QJsonObject &reply) {
            m_albumReads.read([list = followList(
                                   reply)] { return TQLatesReleaseAlbumModel::LastReleaseModelsWithDict(list); },
                              [this](const QList<TQLatesReleaseAlbumModelPtr> &albums) {
                                  m_myCollectionView->albumView()->setAlbums(albums);
                                  emit listArrived();
                              });
        },
        failed, this);
    TQHttpTool::request_CollectionMusicsCategoryId(
        0, 0, 0, kPageSize,
        [this](const QJsonObject &reply) {
            m_musicReads.read(
                [list = followList(reply)] {
                    return TQSingelerecommendedMusicModel::SingelerecommendedMusicWithDict(list);
                },
                [this](const QList<TQSingelerecommendedMusicModelPtr> &tracks) {
                    m_myCollectionView->singleView()->setSingleArray(tracks);
                    emit listArrived();
                });
        },
        failed, this);
    TQHttpTool::request_CollectionMusiclistsPageNo(
        0, kPageSize,
        [this](const QJsonObject &reply) {
            m_songMenuReads.read([list = followList(reply)] { return TQMusicMenuModel::songMenuModelsWithDict(list); },
                                 [this](const QList<TQMusicMenuModelPtr> &lists) {
                                     m_myCollectionView->songMenuView()->setSongMenus(lists);
                                     emit listArrived();
                                 });
        },
        failed, this);
}
