/*
 * Runs the album page: a scroll area with the header on top and, below it, the items of the tab in
 * m_switchIndex. setAlbumId fetches the album and has it read off the main thread; showAlbum keeps
 * it, refreshes the page and asks for the comments. reloadData fills the current tab's items, then
 * layoutList stacks them and hides the rest. numberOfItems, sizeForItem and itemAt switch on the
 * same tab index, so a new tab needs a case in each.
 */
#include "album/TQAlbumDetailVC.h"

#include "album/AlbumLog.h"
#include "album/TQAlbumCommentList.h"
#include "album/TQAlbumDetailIntroItem.h"
#include "album/TQAlbumInfoCell.h"
#include "album/TQAlbumMultVC.h"
#include "album/TQDiscItem.h"
#include "album/TQSuspendView.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQOffMainThread.h"
#include "foundation/TQWindowMetrics.h"
#include "foundation/ViewLayer.h"
#include "home/TQHomePlay.h"
#include "net/TQHttpTool.h"
#include "net/TQReplyCode.h"
#include "platform/NSNotificationCenter.h"

#include <QDebug>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

TQAlbumDetailVC::TQAlbumDetailVC() = default;

bool TQAlbumDetailVC::isWide()
{
    return TQWindowMetrics::isLargeWindow();
}

void TQAlbumDetailVC::viewDidLoad()
{
    TQViewController::viewDidLoad();
    QWidget *page = view();
    ViewLayer::setBackgroundColor(page, QColor(40, 40, 40));
    NSNotificationCenter::defaultCenter()->addObserver(this, QStringLiteral("InfoNotification"),
                                                       [this](const NSNotification &) { InfoNotificationAction(); });

    m_scrollView = new QScrollArea(page);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No scroll bar shows on the page; the wheel still scrolls.
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // layoutList sizes the content widget itself; a resizable one would be fitted to the viewport
    // instead.
    m_scrollView->setWidgetResizable(false);
    m_albumDetailView = new QWidget;
    ViewLayer::setBackgroundColor(m_albumDetailView, QColor(40, 40, 40));
    m_scrollView->setWidget(m_albumDetailView);

    m_detailTop = new TQAlbumDetailTop(m_albumDetailView);
    m_detailTop->setDelegate(this);
    m_introItem = new TQAlbumDetailIntroItem(m_albumDetailView);
    m_emptyInfoItem = new TQEmptyInfoItem(m_albumDetailView);
    // With m_emptyInfoItem in front, these five make the six items of the Information tab.
    for (int i = 0; i < 5; ++i)
        m_infoCells.append(new TQAlbumInfoCell(m_albumDetailView));
    m_commentList = new TQAlbumCommentList(m_albumDetailView);
    // A posted comment is not added locally: the whole list is asked for again.
    connect(m_commentList, &TQAlbumCommentList::commentPosted, this, &TQAlbumDetailVC::requestComments);

    m_suspendView = new TQSuspendView(page);
    m_suspendView->hide();
    // Its favourite and batch buttons are the header's.
    connect(m_suspendView, &TQSuspendView::buttonTapped, m_detailTop, &TQAlbumDetailTop::tapButton);
    connect(m_detailTop, &TQAlbumDetailTop::followShown, m_suspendView, &TQSuspendView::showFollowed);

    // The page is a plain widget, so its resizes are caught in eventFilter.
    page->installEventFilter(this);
    layoutList();
    reloadData();
    // The connections above already stand, so the followShown that the header emits while taking
    // the album reaches the suspended bar.
    if (m_albumModel) {
        m_detailTop->setAlbumModel(m_albumModel);
        m_suspendView->setAlbumModel(m_albumModel);
    }
}

void TQAlbumDetailVC::setAlbumId(const QVariant &albumId)
{
    // A number and a string both work: 42 and " 42 " ask for the same album. An invalid or blank
    // value ends empty, and no request goes out.
    const QString id = albumId.toString().trimmed();
    if (id.isEmpty()) {
        qCWarning(cwAlbum) << "album page opened without an album id";
        return;
    }
    m_openedWith = id;
    // `this` as context: a reply for a page already closed is dropped.
    TQHttpTool::request_RecommendedDetailListId(
        id,
        [this](const QJsonObject &reply) {
            // A refusal ("专辑不存在") carries an error object, not an album: the page stays empty
            // and nothing is asked for under an id of 0.
            if (!TQReplyCode::isAccepted(reply)) {
                qCWarning(cwAlbum) << "album" << m_openedWith << "did not come:" << TQReplyCode::refusalText(reply);
                emit albumLoaded(false);
                return;
            }
            // An album of thousands of tracks takes long to read: off the main thread.
            TQOffMainThread::run<TQStreamingAlbumDetailModelPtr>(
                this,
                [content = reply.value(QStringLiteral("content"))] {
                    // The job holds its own copy of the content, so it reads nothing of the page
                    // while the main thread goes on.
                    return ModelMapping::modelWithJSON<TQStreamingAlbumDetailModel>(content);
                },
                [this](const TQStreamingAlbumDetailModelPtr &album) { showAlbum(album); });
        },
        [this](const HTTPError &) { emit albumLoaded(false); }, this);
}

void TQAlbumDetailVC::showAlbum(const TQStreamingAlbumDetailModelPtr &album)
{
    // Content that can't be read as an album ends here, as null or with an id of 0. m_albumModel
    // keeps its former value.
    if (!album || album->albumId == 0) {
        qCWarning(cwAlbum) << "album" << m_openedWith << "came without an album";
        emit albumLoaded(false);
        return;
    }
    // Stored first, since reloadData and requestComments both read it.
    m_albumModel = album;
    // The widgets exist only once the view has loaded; until then the album just waits in
    // m_albumModel.
    if (isViewLoaded()) {
        m_suspendView->setAlbumModel(album);
        m_detailTop->setAlbumModel(album);
        m_commentList->setPostId(QString::number(album->albumId));
        reloadData();
    }
    emit albumLoaded(true);
    requestComments();
}

void TQAlbumDetailVC::requestComments()
{
    if (!m_albumModel)
        return;
    TQHttpTool::request_GetAlbumComments(
        QString::number(m_albumModel->albumId),
        [this](const QJsonObject &reply) {
            // Shown as they arrive, whatever tab is up.
            if (!m_commentList) {
                emit commentsLoaded();
                return;
            }
            // The comments show only after the list has read and measured them. The list's height
            // has changed by then, so reloadData must stack the page again before commentsLoaded
            // goes out. A failed request leaves the shown comments alone and emits nothing.
            m_commentList->readCommentsReply(reply, [this] {
                reloadData();
                emit commentsLoaded();
            });
        },
        [](const HTTPError &) { qCDebug(cwAlbum) << "album comments request failed"; }, this);
}

QList<TQAlbumCommentFrameModelPtr> TQAlbumDetailVC::commentFrameModels() const
{
    return m_commentList ? m_commentList->commentFrameModels() : QList<TQAlbumCommentFrameModelPtr>{};
}

int TQAlbumDetailVC::numberOfItems() const
{
    switch (m_switchIndex) {
    case Tracks:
        return m_albumModel ? int(m_albumModel->cdList.size()) : 0;
    case Intro:
        return 1;
    case Information:
        return 6;
    case Comments:
        // Without the list, the count is 1, for the composer that always stands at item 0.
        return m_commentList ? m_commentList->itemCount() : 1;
    default:
        return 0;
    }
}

QSize TQAlbumDetailVC::sizeForItem(int index) const
{
    const bool wide = isWide();
    switch (m_switchIndex) {
    case Tracks:
        // Without an album the Tracks tab counts no items, so a valid index implies that
        // m_albumModel is set.
        return TQDiscItem::itemSize(m_albumModel->cdList.value(index));
    case Intro:
        return QSize(wide ? 1495 : 888, TQAlbumDetailIntroItem::kHeight);
    case Information:
        return QSize(wide ? 1495 : 953, TQAlbumInfoCell::kHeight);
    case Comments:
        return m_commentList->sizeOfItem(index);
    default:
        return QSize();
    }
}

QWidget *TQAlbumDetailVC::itemAt(int index) const
{
    // This check also guards the at(index - 1) below: on the Information tab indexes 1 to 5 reach
    // cells 0 to 4.
    if (index < 0 || index >= numberOfItems())
        return nullptr;
    switch (m_switchIndex) {
    case Tracks:
        return m_discItems.value(index);
    case Intro:
        return m_introItem;
    case Information:
        return index == 0 ? static_cast<QWidget *>(m_emptyInfoItem) : m_infoCells.at(index - 1);
    case Comments:
        return m_commentList->itemAt(index);
    default:
        return nullptr;
    }
}

void TQAlbumDetailVC::reloadData()
{
    if (!isViewLoaded())
        return;
    // Fill the current tab's items.
    const int discs = m_switchIndex == Tracks ? numberOfItems() : 0;
    // Disc items are reused and never removed. If three exist and an album has two discs, the
    // third keeps its old model and stays hidden, as layoutList shows only the first
    // numberOfItems().
    while (m_discItems.size() < discs)
        m_discItems.append(new TQDiscItem(m_albumDetailView));
    for (int i = 0; i < discs; ++i)
        m_discItems.at(i)->setDiscModel(m_albumModel->cdList.at(i), i);
    if (m_switchIndex == Intro && m_albumModel)
        m_introItem->setIntroString(m_albumModel->desc);
    if (m_switchIndex == Information)
        for (int i = 0; i < m_infoCells.size(); ++i) {
            m_infoCells.at(i)->setAlbumDetailModel(m_albumModel);
            // Entry 0 belongs to the empty item, so cell 0 shows entry 1.
            m_infoCells.at(i)->setIndex(i + 1);
        }
    if (m_switchIndex == Comments) {
        // Has to come before layoutList: a new column width changes the comments' heights, and
        // with them the contentHeight the page is stacked by.
        m_commentList->setColumnWidth(TQAlbumCommentList::columnWidthFor(isWide()));
        if (m_albumModel)
            m_commentList->setPostId(QString::number(m_albumModel->albumId));
    }
    layoutList();
}

void TQAlbumDetailVC::layoutList()
{
    if (!m_scrollView)
        return;
    QWidget *page = view();
    m_scrollView->setGeometry(0, 0, page->width() + 15, page->height());
    m_suspendView->setGeometry(0, 0, page->width(), TQSuspendView::kHeight);
    const int listWidth = qMax(page->width(), 1);
    m_detailTop->setGeometry(0, 0, listWidth, TQAlbumDetailTop::kHeight);

    // Everything but the current tab's items hides.
    for (QWidget *w : m_albumDetailView->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w != m_detailTop)
            w->hide();
    // Each item starts where the one before it ended. On the Intro tab y goes from 280 to 580, and
    // that becomes the height of the content.
    int y = TQAlbumDetailTop::kHeight;
    // The comment list places its own items, so it is moved as one block, with the width
    // setColumnWidth gave it.
    if (m_switchIndex == Comments) {
        m_commentList->move(0, y);
        m_commentList->show();
        y += m_commentList->contentHeight();
    } else {
        for (int i = 0; i < numberOfItems(); ++i) {
            QWidget *item = itemAt(i);
            const QSize size = sizeForItem(i);
            item->setGeometry(QRect(QPoint(0, y), size));
            item->show();
            y += size.height();
        }
    }
    // As wide as the page at least, and wider when the visible comment list is, so the content
    // widget doesn't cut the column off.
    m_albumDetailView->resize(qMax(listWidth, m_commentList->isVisible() ? m_commentList->width() : 0), y);
}

void TQAlbumDetailVC::tabbarSwitch(qint64 index)
{
    // Stored unchecked: an index outside the four tabs gives no items, and just the header shows.
    m_switchIndex = index;
    reloadData();
}

bool TQAlbumDetailVC::playAll()
{
    const auto records = TQAlbumTrackRecords(m_albumModel.get());
    if (records.isEmpty())
        return false;
    TQHomePlay::playList(records, 0);
    return true;
}

void TQAlbumDetailVC::multPress()
{
    QList<TQMusicListModelPtr> tracks;
    // Joins the discs in order into one list: discs of 12 and 10 tracks give 22. Null discs are
    // skipped here and null tracks removed below. The pointers are shared, so the batch page works
    // on the album's own records.
    if (m_albumModel)
        for (const auto &disc : m_albumModel->cdList)
            if (disc)
                tracks += disc->musiclist;
    tracks.removeAll(nullptr);
    // Nothing to pick from before the tracks have come.
    if (tracks.isEmpty())
        return;
    auto page = std::make_shared<TQAlbumMultVC>();
    page->setMusics(tracks);
    TQInterfaceSkipManager::shared()->insertAboverVC(page);
}

void TQAlbumDetailVC::InfoNotificationAction()
{
    qCDebug(cwAlbum).noquote() << QStringLiteral("screen%1").arg(isWide() ? 1 : 0);
    // A layout alone wouldn't do: the comment column takes its width in reloadData.
    reloadData();
}

bool TQAlbumDetailVC::eventFilter(QObject *watched, QEvent *event)
{
    // A resize just stacks the items again, without refilling them. The event still goes on to the
    // base class, so the page handles it as usual.
    if (event->type() == QEvent::Resize && isViewLoaded() && watched == view())
        layoutList();
    return TQViewController::eventFilter(watched, event);
}
