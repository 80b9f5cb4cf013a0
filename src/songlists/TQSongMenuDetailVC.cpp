/*
 * Opens a song-list page from an id or from either kind of card, all of which end in requestList.
 * That sends two independent requests, detail and comments, whose replies may come in either
 * order. The detail is parsed off the main thread and then handed to the body view; the comments
 * go to the view's comment list, and the body is told once they are read. A posted comment repeats
 * only the comments request.
 */
#include "songlists/TQSongMenuDetailVC.h"

#include "album/TQAlbumCommentList.h"
#include "album/TQAlbumPostCommentItem.h"
#include "foundation/ViewConstraints.h"
#include "net/TQHttpTool.h"
#include "songlists/SonglistsLog.h"
#include "songlists/TQSongMenuDetailView.h"

#include <QDebug>

TQSongMenuDetailVC::TQSongMenuDetailVC() = default;

void TQSongMenuDetailVC::viewDidLoad()
{
    TQMainBaseController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TQSongMenuDetailVCView"));
    m_songView = new TQSongMenuDetailView;
    ViewConstraints::pinEdges(m_songView, view());
    // The list's id is the composer's: a comment taken under it is asked for again.
    connect(m_songView->commentList(), &TQAlbumCommentList::commentPosted, this, [this] {
        // The id is held as text, and toLongLong gives 0 when it is empty or not a number, so
        // nothing is requested without a list id.
        const qint64 id = m_songView->commentList()->composer()->albumId().toLongLong();
        if (id != 0)
            requestComments(id);
    });
}

void TQSongMenuDetailVC::setSongMenuId(qint64 songMenuId)
{
    requestList(songMenuId);
}

void TQSongMenuDetailVC::setAlbumModel(const TQStreamingRecommendListModelPtr &model)
{
    // Stored before setData, which reads the member; a null card clears it and sends nothing.
    m_albumModel = model;
    setData();
}

void TQSongMenuDetailVC::setMenuModel(const TQMusicMenuModelPtr &model)
{
    if (model)
        requestList(model->musiclistId);
}

void TQSongMenuDetailVC::setData()
{
    if (m_albumModel)
        requestList(m_albumModel->musiclistId);
}

void TQSongMenuDetailVC::requestList(qint64 musiclistId)
{
    // The replies come after the opener has pushed the page, so the body exists by then; view()
    // makes sure of it when a caller has not pushed the page yet.
    TQHttpTool::request_SongMenuDetail(
        0, 0, musiclistId,
        [this](const QJsonObject &reply) {
            // A missing level yields an empty object instead of a failure, so the body then gets a
            // model with empty fields.
            const QJsonObject ret =
                reply.value(QStringLiteral("content")).toObject().value(QStringLiteral("ret")).toObject();
            m_detailReads.read([ret] { return TQSongMenuDetaiModel::songMenuDetailWithDict(ret); },
                               [this](const TQSongMenuDetaiModelPtr &detail) {
                                   view();
                                   m_songView->setSongMenuDetailModel(detail);
                                   emit detailArrived();
                               });
        },
        [](const HTTPError &e) { qCDebug(cwSonglists) << "song-list detail failed" << e.description; }, this);
    requestComments(musiclistId);
}

void TQSongMenuDetailVC::requestComments(qint64 musiclistId)
{
    TQHttpTool::request_SongMenuCommentMusiclistId(
        musiclistId, 0, kCommentPageSize,
        [this](const QJsonObject &reply) {
            view();
            m_songView->commentList()->readCommentsReply(reply, [this] {
                // The body is updated before the signal goes out, so a listener finds it already
                // told of the new comments.
                m_songView->commentsChanged();
                emit commentsArrived();
            });
        },
        [](const HTTPError &e) { qCDebug(cwSonglists) << "song-list comments failed" << e.description; }, this);
}
