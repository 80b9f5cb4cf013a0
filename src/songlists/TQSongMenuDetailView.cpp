/*
 * Shows a song list's page body as one list under a header, with m_switchIndex deciding what the
 * list holds: 0 the tracks, 1 the intro, 2 the comments. The list pulls its content through
 * callbacks for count, item, size and click, which look at that index, so a new tab or model ends
 * in reloadData. The header reports tab changes and button presses through the delegate interface,
 * and track rows report their play button in a similar way. A row click, a row's play button and
 * the header's play-all meet in playFrom.
 */
#include "songlists/TQSongMenuDetailView.h"

#include "album/TQAlbumCommentList.h"
#include "album/TQAlbumDetailIntroItem.h"
#include "album/TQAlbumMultVC.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQWindowMetrics.h"
#include "home/TQHomePlay.h"
#include "platform/NSNotificationCenter.h"
#include "songlists/TQHeaderListView.h"

namespace {
const char *kCommentListIdentity = "TQAlbumCommentList";
} // namespace

TQSongMenuDetailView::TQSongMenuDetailView(QWidget *parent) : TQBaseView(parent)
{
    m_list = new TQHeaderListView(this);
    m_list->setObjectName(QStringLiteral("songMenuView"));
    m_header = new TQSongMenuHeader(QRect(0, 0, 500, TQSongMenuHeader::kHeight));
    m_header->setDelegate(this);
    m_list->setHeader(m_header, TQSongMenuHeader::kHeight);
    // Made here rather than on demand, because the page fills it with comments and listens to it
    // before the comments tab is opened. The factory below hands out this one widget each time,
    // which works because that tab has a single item.
    m_commentList = new TQAlbumCommentList(this);
    m_commentList->hide();
    m_commentList->setColumnWidth(TQAlbumCommentList::columnWidthFor(TQWindowMetrics::isLargeWindow()));
    m_list->registerClass(QLatin1String(TQRankDetailSingleItem::kIdentity), [] { return new TQRankDetailSingleItem; });
    m_list->registerClass(QLatin1String(TQAlbumDetailIntroItem::kIdentity), [] { return new TQAlbumDetailIntroItem; });
    // The comment section is one column of its own: the composer and the comments.
    m_list->registerClass(QLatin1String(kCommentListIdentity), [this] { return m_commentList; });
    m_list->numberOfItems = [this] { return itemCount(); };
    m_list->itemAtIndex = [this](int i) { return itemAt(i); };
    m_list->sizeOfItem = [this](int i) { return itemSize(i); };
    m_list->didClickItem = [this](int i) { itemClicked(i); };
    NSNotificationCenter::defaultCenter()->addObserver(this, QStringLiteral("InfoNotification"),
                                                       [this](const NSNotification &) { InfoNotificationAction(); });
}

void TQSongMenuDetailView::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    m_list->setGeometry(0, 0, width(), height());
}

void TQSongMenuDetailView::InfoNotificationAction()
{
    // The width is set before the reload because itemSize reads columnWidth() for the comments
    // tab.
    m_commentList->setColumnWidth(TQAlbumCommentList::columnWidthFor(TQWindowMetrics::isLargeWindow()));
    reloadData();
}

void TQSongMenuDetailView::setSongMenuDetailModel(const TQSongMenuDetaiModelPtr &model)
{
    m_header->setSongMenuDetailModel(model);
    // Must be in place before reloadData, since the list's callbacks read it. Without a model the
    // comment list keeps its former post id.
    m_model = model;
    if (model)
        m_commentList->setPostId(QString::number(model->musiclistId));
    reloadData();
}

void TQSongMenuDetailView::commentsChanged()
{
    if (m_switchIndex == 2)
        reloadData(); // the section's height changed
}

QList<TQAlbumCommentFrameModelPtr> TQSongMenuDetailView::commentFrameModels() const
{
    return m_commentList->commentFrameModels();
}

void TQSongMenuDetailView::tabbarSwitch(qint64 index)
{
    m_switchIndex = index;
    reloadData();
}

void TQSongMenuDetailView::reloadData()
{
    m_list->reloadData();
}

int TQSongMenuDetailView::itemCount() const
{
    // The intro and comments tabs have their one item even before a model arrives; the tracks tab
    // is empty until then, and an unknown index shows nothing.
    switch (m_switchIndex) {
    case 0:
        return m_model ? int(m_model->singleSongs.size()) : 0;
    case 1:
    case 2:
        return 1;
    default:
        return 0;
    }
}

QWidget *TQSongMenuDetailView::itemAt(int index)
{
    if (m_switchIndex == 0) {
        auto *row = static_cast<TQRankDetailSingleItem *>(
            m_list->makeItemWithIdentifier(QLatin1String(TQRankDetailSingleItem::kIdentity)));
        // Relies on itemCount, which gives 0 for this tab when there is no model, so a track is
        // asked for only when m_model is set.
        row->setRankMusicModel(m_model->singleSongs.at(index));
        row->setDelegate(this);
        // Rows count from 1: the first row gets 1, and TQRankDetailSingleItemPlayClicked takes the
        // 1 off again to reach playFrom(0).
        row->setIndex(index + 1);
        return row;
    }
    if (m_switchIndex == 1) {
        auto *intro = static_cast<TQAlbumDetailIntroItem *>(
            m_list->makeItemWithIdentifier(QLatin1String(TQAlbumDetailIntroItem::kIdentity)));
        intro->setIntroString(m_model ? m_model->introduction : QString());
        return intro;
    }
    return m_list->makeItemWithIdentifier(QLatin1String(kCommentListIdentity));
}

QSize TQSongMenuDetailView::itemSize(int) const
{
    const bool wide = TQWindowMetrics::isLargeWindow();
    switch (m_switchIndex) {
    case 0:
        return QSize(wide ? 1560 : 953, 50);
    case 1:
        return QSize(TQAlbumCommentList::columnWidthFor(wide), TQAlbumDetailIntroItem::kHeight);
    default:
        // This height follows the comments, so it has to be asked for again when they change;
        // commentsChanged sees to that.
        return QSize(m_commentList->columnWidth(), m_commentList->contentHeight());
    }
}

void TQSongMenuDetailView::itemClicked(int index)
{
    if (m_switchIndex == 0)
        playFrom(index);
}

void TQSongMenuDetailView::playFrom(qint64 index)
{
    // The whole list becomes the play queue and the index only picks the start; a track without an
    // id goes in with 0. An index below 0, or at or past the end, is ignored, so an empty list
    // starts nothing.
    QList<TQLocalMusicModelPtr> records;
    if (m_model)
        for (const auto &t : std::as_const(m_model->singleSongs))
            if (t)
                records << TQHomePlay::streamedRecord(t->name, t->artist, t->musicId.value_or(0));
    if (index < 0 || index >= records.size())
        return;
    TQHomePlay::playList(records, index);
}

bool TQSongMenuDetailView::hasTracksToPlay() const
{
    // The header asks this before playing all or opening the multi-select page, so neither goes
    // ahead until tracks have come.
    return m_model && !m_model->singleSongs.isEmpty();
}

void TQSongMenuDetailView::TQSongMenuHeaderPlayAll()
{
    playFrom(0);
}

void TQSongMenuDetailView::TQRankDetailSingleItemPlayClicked(int index)
{
    playFrom(index - 1);
}

void TQSongMenuDetailView::multPress()
{
    if (!m_model)
        return;
    auto page = std::make_shared<TQAlbumMultVC>();
    page->setMusics(m_model->singleSongs);
    TQInterfaceSkipManager::shared()->insertAboverVC(page);
}
