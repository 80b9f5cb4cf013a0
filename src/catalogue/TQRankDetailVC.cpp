/*
 * Shows one chart as a header over either its tracks or its comments, chosen by m_switchIndex.
 * setRankModel() asks for both lists and may run before the view exists, so replies are kept in
 * m_musics and m_commentsReply and viewDidLoad() shows whatever has come by then. m_type must be
 * set before the model, since the requests read it. Changes to the shown content go through
 * reloadList(), and everything that starts playback goes through playFrom().
 */
#include "catalogue/TQRankDetailVC.h"

#include "album/TQAlbumCommentList.h"
#include "album/TQAlbumMultVC.h"
#include "catalogue/CatalogueLog.h"
#include "catalogue/TQGridScrollView.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQWindowMetrics.h"
#include "foundation/ViewConstraints.h"
#include "foundation/ViewLayer.h"
#include "home/TQCollectionGrid.h"
#include "home/TQHomePlay.h"
#include "net/TQHttpTool.h"
#include "platform/NSNotificationCenter.h"

#include <QDebug>

TQRankDetailVC::TQRankDetailVC() = default;

int TQRankDetailVC::commentWidth()
{
    return TQWindowMetrics::isLargeWindow() ? 1495 : 888;
}

// Without a model the title is the period's part alone.
QString TQRankDetailVC::titleText() const
{
    return (m_rankModel ? m_rankModel->categoryName : QString()) + TQRankModel::periodTitle(m_type);
}

void TQRankDetailVC::setRankModel(const TQRankModelPtr &model)
{
    m_rankModel = model;
    // A null model sends no request and leaves the tracks already loaded in place.
    if (!model)
        return;
    TQHttpTool::request_RankDetailType(
        m_type, model->categoryId, 0,
        [this](const QJsonObject &reply) {
            const QJsonArray items =
                reply.value(QStringLiteral("content")).toObject().value(QStringLiteral("items")).toArray();
            m_trackReads.read([items] { return TQRankMusicModel::rankModelsWithDict(items); },
                              [this](const QList<TQRankMusicModelPtr> &tracks) {
                                  m_musics = tracks;
                                  // Row numbers refer to the old list. Without this reset,
                                  // clicking the same row number in the new list would be taken
                                  // for a repeat and play nothing.
                                  m_selectedRow = -1;
                                  reloadList();
                                  // Before the view is loaded there is no header; viewDidLoad()
                                  // sets the title itself when tracks are already there.
                                  if (m_detailTop)
                                      m_detailTop->setTitle(titleText());
                                  emit tracksShown();
                              });
        },
        [](const HTTPError &) { qCDebug(cwCatalogue) << "request_RankDetailType fail"; }, this);
    requestComments();
}

void TQRankDetailVC::requestComments()
{
    // Also runs after the user posts a comment, to fetch the list afresh.
    if (!m_rankModel)
        return;
    TQHttpTool::request_RankDetailCommentType(
        m_type, m_rankModel->categoryId,
        [this](const QJsonObject &reply) {
            // Kept before the list is tested, so a reply that beats the view can still be handed
            // over in viewDidLoad().
            m_commentsReply = reply;
            // Shown at once, also while the comment tab is open.
            if (!m_commentList) {
                emit commentsShown();
                return;
            }
            // The page is laid out again only once the list has read the reply, because its height
            // depends on the comments.
            m_commentList->readCommentsReply(reply, [this] {
                reloadList();
                emit commentsShown();
            });
        },
        [](const HTTPError &) { qCDebug(cwCatalogue) << "request_RankDetailCommentType fail"; }, this);
}

void TQRankDetailVC::viewDidLoad()
{
    TQViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TQRankDetailVCView"));
    ViewLayer::setBackgroundColor(view(), QColor(40, 40, 40));
    m_scroll = new TQGridScrollView(view());
    ViewConstraints::pinFrame(m_scroll, view(), [](const QRect &r) { return QRect(0, 0, r.width() + 15, r.height()); });
    m_detailTop = new TQRankDetailTopView;
    m_detailTop->setDelegate(this);
    // The fixed 270 equals the size the header gives itself, and its tabs are placed from that
    // height.
    m_scroll->addPart(m_detailTop, 270, QMargins(0, 10, 0, 0));
    m_rankDetailView = new TQCollectionGrid;
    m_rankDetailView->setObjectName(QStringLiteral("rankDetailView"));
    m_rankDetailView->setMinimumInteritemSpacing(0);
    m_rankDetailView->setMinimumLineSpacing(0);
    m_rankDetailView->setItemSize(QSize(953, 50));
    m_rankDetailView->setBackgroundColor(QColor(40, 40, 40));
    // A chart may run to thousands of tracks: rows only for those in sight.
    m_rankDetailView->setMakesItemsInSight(true);
    // On the comment tab the grid reports no rows, which empties it without hiding the part.
    m_rankDetailView->setItems<TQRankDetailSingleItem>(
        QString::fromLatin1(TQRankDetailSingleItem::kIdentity),
        [this] { return m_switchIndex == 0 ? int(m_musics.size()) : 0; },
        [this](TQRankDetailSingleItem *row, int i) {
            // The model goes in before the index, since both may write the number field and the
            // row's position is to win: row 0 shows "01".
            row->setRankMusicModel(m_musics.at(i));
            row->setDelegate(this);
            row->setIndex(i + 1);
        },
        [this](int i) { selectRow(i); }, true);
    m_scroll->addPart(m_rankDetailView);
    m_commentList = new TQAlbumCommentList;
    m_commentList->setObjectName(QStringLiteral("commentView"));
    connect(m_commentList, &TQAlbumCommentList::commentPosted, this, &TQRankDetailVC::requestComments);
    m_commentList->setColumnWidth(commentWidth());
    m_commentList->setPostId(m_rankModel ? QString::number(m_rankModel->categoryId) : QString());
    if (!m_commentsReply.isEmpty())
        m_commentList->setCommentsReply(m_commentsReply);
    m_scroll->addPart(m_commentList);
    m_commentList->hide();
    NSNotificationCenter::defaultCenter()->addObserver(this, QStringLiteral("InfoNotification"),
                                                       [this](const NSNotification &) {
                                                           // A new column width can change the height of the
                                                           // comments, so the page is laid out again after it.
                                                           m_commentList->setColumnWidth(commentWidth());
                                                           reloadList();
                                                       });
    if (!m_musics.isEmpty())
        m_detailTop->setTitle(titleText());
    reloadList();
}

void TQRankDetailVC::reloadList()
{
    // Replies can call this before viewDidLoad() has built the page; they have stored their data
    // already, and viewDidLoad() ends with this call.
    if (!m_scroll)
        return;
    // Visibility is settled first, because the layout passes over hidden parts and would otherwise
    // place the wrong ones.
    m_commentList->setVisible(m_switchIndex == 1);
    m_scroll->setPartHeight(m_commentList, m_commentList->contentHeight());
    m_scroll->reloadData();
}

int TQRankDetailVC::shownCommentCount() const
{
    // A hidden list counts as 0, whatever it holds.
    return m_commentList && !m_commentList->isHidden() ? m_commentList->itemCount() - 1 : 0;
}

void TQRankDetailVC::tabbarSwitch(qint64 index)
{
    m_switchIndex = index;
    reloadList();
}

// Queues the whole chart and starts at a zero-based index. With no tracks, or an index outside the
// list, the current queue is left alone.
void TQRankDetailVC::playFrom(int index)
{
    const auto records = TQRankDetailSingleItem::queueRecords(m_musics);
    if (records.isEmpty() || index < 0 || index >= records.size())
        return;
    TQHomePlay::playList(records, index);
}

void TQRankDetailVC::TQRankDetailTopViewPlayAll()
{
    playFrom(0);
}

void TQRankDetailVC::multPress()
{
    if (m_musics.isEmpty())
        return;
    // The batch page marks these same records.
    auto page = std::make_shared<TQAlbumMultVC>();
    page->setMusics(m_musics);
    TQInterfaceSkipManager::shared()->insertAboverVC(page);
}

void TQRankDetailVC::TQRankDetailSingleItemPlayClicked(int index)
{
    // Rows report 1-based positions, so the row numbered "01" starts record 0.
    playFrom(index - 1);
}

void TQRankDetailVC::selectRow(int row)
{
    if (m_switchIndex != 0 || row == m_selectedRow)
        return; // the row that is selected already starts nothing
    // Only a row click moves the selection. The play button and play all call playFrom() directly,
    // so they can start the same track again.
    m_selectedRow = row;
    playFrom(row);
}
