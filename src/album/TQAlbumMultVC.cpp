/*
 * Lets the user pick tracks from a list and then queue them or send them to a song list. Both
 * kinds of opener records are wrapped as Track, so the code past the setters rarely needs to know
 * which kind it holds. A pick is kept twice: in m_multArray, whose order is the order of picking,
 * and as a mark on the shared record, and the two have to change together. The batch bar calls
 * back through its delegate methods, which read m_multArray, report by toast and signal, and, for
 * the two queue actions, clear the picks. Tracks may be set before the view exists; the rows are
 * then built when it loads.
 */
#include "album/TQAlbumMultVC.h"
#include "net/TQReplyCode.h"

#include "controls/TQPageRoutes.h"
#include "controls/TQSongMenusVC.h"
#include "controls/batch/TQBatchView.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQPopoverManager.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "home/TQHomePlay.h"
#include "net/TQHttpTool.h"
#include "player/TQPlayListInstance.h"

#include <QEvent>
#include <QJsonArray>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>

namespace {
constexpr int kBarHeight = 100;
// Size of one row, also used to place it: row 3 starts at y = 180, and ten tracks make the content
// 600 high.
constexpr QSize kRow(956, 60);

QString countText(qsizetype n)
{
    return QStringLiteral("已选%1张专辑").arg(n);
}
} // namespace

bool TQAlbumMultVC::Track::isSelected() const
{
    // The album record wins when it is set; a Track with neither record counts as not selected.
    return album ? album->isSelected : rank && rank->isSelected;
}

void TQAlbumMultVC::Track::setSelected(bool on) const
{
    // Being const protects only the pointers: the write reaches the record shared with the opener,
    // even through a copy of the Track.
    if (album)
        album->isSelected = on;
    else if (rank)
        rank->isSelected = on;
}

QString TQAlbumMultVC::Track::title() const
{
    return album ? album->musicName : rank ? rank->name : QString();
}

QString TQAlbumMultVC::Track::artist() const
{
    return album ? album->artist : rank ? rank->artist : QString();
}

qint64 TQAlbumMultVC::Track::musicId() const
{
    // A chart record without an id, like a Track with no record, gives 0.
    return album ? album->musicId : rank ? rank->musicId.value_or(0) : 0;
}

TQAlbumMultVC::TQAlbumMultVC() = default;

TQAlbumMultVC::~TQAlbumMultVC()
{
    // However the page is left, the opener's records carry no marks of it afterwards.
    for (const Track &t : m_musics)
        t.setSelected(false);
}

void TQAlbumMultVC::setMusics(const QList<TQMusicListModelPtr> &musics)
{
    // Null entries are dropped here, so row numbers count the kept tracks and not the caller's
    // list: from A, null, B the track B becomes row 1. Later code relies on each Track having a
    // record.
    QList<Track> tracks;
    for (const auto &m : musics)
        if (m)
            tracks.append(Track{m, nullptr});
    setTracks(std::move(tracks));
}

void TQAlbumMultVC::setMusics(const QList<TQRankMusicModelPtr> &musics)
{
    QList<Track> tracks;
    for (const auto &m : musics)
        if (m)
            tracks.append(Track{nullptr, m});
    setTracks(std::move(tracks));
}

void TQAlbumMultVC::setTracks(QList<Track> tracks)
{
    m_musics = std::move(tracks);
    // A mark left over would read as picked while the page holds nothing picked.
    m_multArray.clear();
    for (const Track &t : m_musics)
        t.setSelected(false);
    reloadData();
}

void TQAlbumMultVC::viewDidLoad()
{
    TQViewController::viewDidLoad();
    QWidget *page = view();
    ViewLayer::setBackgroundColor(page, QColor(40, 40, 40));
    m_batchView = new TQBatchView(page);
    m_batchView->setDelegate(this);
    m_scroll = new QScrollArea(page);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_albumDetailView = new QWidget;
    ViewLayer::setBackgroundColor(m_albumDetailView, QColor(40, 40, 40));
    m_scroll->setWidget(m_albumDetailView);
    // Installed only after the bar and the scroll area exist, because layoutPage uses both without
    // a null check.
    page->installEventFilter(this);

    // Until this reply arrives m_songMenus is empty and addBatchSongMenu does nothing; a failed
    // request leaves it that way.
    TQHttpTool::request_findUserPlaylist(
        [this](const QJsonObject &reply) {
            const QJsonArray list =
                reply.value(QStringLiteral("content")).toObject().value(QStringLiteral("list")).toArray();
            m_songMenus = TQSongMenuModel::SongMenuModelsWithDict(list);
            emit songMenusLoaded();
        },
        [](const HTTPError &) {}, this);
    layoutPage();
    // Fills in tracks that were set before the view was loaded, when reloadData returned early.
    reloadData();
}

bool TQAlbumMultVC::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && isViewLoaded() && watched == view())
        layoutPage();
    // The resize is only observed; the base class still decides whether the event is consumed.
    return TQViewController::eventFilter(watched, event);
}

void TQAlbumMultVC::layoutPage()
{
    QWidget *page = view();
    m_batchView->setGeometry(0, 0, page->width(), kBarHeight);
    m_scroll->setGeometry(0, kBarHeight, page->width() + 15, qMax(0, page->height() - kBarHeight));
}

TQAlbumDetailSIngleItem *TQAlbumMultVC::rowAt(int index) const
{
    // m_rows can be longer than the track list, since surplus rows are kept hidden, and shorter
    // before the view loads, so both bounds are checked.
    return index >= 0 && index < rowCount() && index < m_rows.size() ? m_rows.at(index) : nullptr;
}

void TQAlbumMultVC::reloadData()
{
    if (!isViewLoaded())
        return;
    // Rows are pooled: the list grows to the longest track list seen and never shrinks. Each row
    // is connected once, on creation, so reuse cannot make one click arrive twice.
    while (m_rows.size() < m_musics.size()) {
        auto *row = new TQAlbumDetailSIngleItem(m_albumDetailView);
        connect(row, &TQAlbumDetailSIngleItem::rowClicked, this, &TQAlbumMultVC::didSelectRow);
        m_rows.append(row);
    }
    for (int i = 0; i < m_musics.size(); ++i) {
        TQAlbumDetailSIngleItem *row = m_rows.at(i);
        row->setIsMult(true);
        if (m_musics.at(i).album)
            row->setMusicListModel(m_musics.at(i).album);
        else
            row->setRankMusicModel(m_musics.at(i).rank);
        row->setIndex(i);
        row->setGeometry(0, i * kRow.height(), kRow.width(), kRow.height());
        row->show();
    }
    for (qsizetype i = m_musics.size(); i < m_rows.size(); ++i)
        m_rows.at(i)->hide();
    // The scroll area takes its range from this widget's size, so it must follow the number of
    // tracks and not the size of the pool.
    m_albumDetailView->resize(kRow.width(), int(m_musics.size()) * kRow.height());
}

void TQAlbumMultVC::didSelectRow(int index)
{
    if (index < 0 || index >= m_musics.size())
        return;
    const Track &t = m_musics.at(index);
    // Tracks compare by record pointer, so two records with equal titles stay separate picks.
    // Picking again after removal goes to the end: A, C, A, A leaves C, A.
    if (!m_multArray.removeOne(t))
        m_multArray.append(t);
    // The mark follows the selection itself, so it can never run the other way.
    const bool picked = m_multArray.contains(t);
    t.setSelected(picked);
    if (TQAlbumDetailSIngleItem *row = rowAt(index))
        row->setIsSelected(picked);
    showCount();
}

void TQAlbumMultVC::showCount()
{
    // A row can be selected through didSelectRow before the view has loaded, when there is no bar
    // to write to.
    if (m_batchView)
        m_batchView->sumSelect()->setStringValue(countText(m_multArray.size()));
}

void TQAlbumMultVC::clearSelection()
{
    // List and marks are emptied together; the rows are not redrawn here, so callers that stay on
    // the page follow with reloadData.
    m_multArray.clear();
    for (const Track &t : m_musics)
        t.setSelected(false);
    showCount();
}

void TQAlbumMultVC::wholeSelect()
{
    m_isWholeSelect = !m_isWholeSelect;
    if (m_isWholeSelect) {
        // Replaces earlier picks, so the order of picking becomes the list order. The copy is
        // independent: later removals from it leave m_musics whole.
        m_multArray = m_musics;
        for (const Track &t : m_musics)
            t.setSelected(true);
        showCount();
    } else {
        clearSelection();
    }
    reloadData();
}

QList<TQLocalMusicModelPtr> TQAlbumMultVC::pickedRecords() const
{
    QList<TQLocalMusicModelPtr> out;
    // Follows m_multArray, not the rows, so the records come out in the order of picking.
    for (const Track &t : m_multArray)
        out.append(TQHomePlay::streamedRecord(t.title(), t.artist(), t.musicId()));
    return out;
}

void TQAlbumMultVC::nextBatchSongMenu(QWidget *)
{
    if (m_multArray.isEmpty()) {
        tell(QStringLiteral("请先选择歌曲"));
        return;
    }
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    const qsizetype before = queue->songsArr().size();
    // Each goes right after the playing entry, so the last picked goes in first: the picked
    // tracks then play in the order they were picked.
    const auto records = pickedRecords();
    for (auto it = records.crbegin(); it != records.crend(); ++it)
        queue->addToNext(*it);
    // Judged by the queue's length, not per track: growth by a single entry already reports
    // success, and 歌曲已经存在 appears only when the queue did not grow.
    const bool added = queue->songsArr().size() > before;
    tell(added ? QStringLiteral("添加成功") : QStringLiteral("歌曲已经存在"));
    clearSelection();
    reloadData();
}

void TQAlbumMultVC::addBatchPlayList()
{
    if (m_multArray.isEmpty()) {
        tell(QStringLiteral("请先选择歌曲"));
        return;
    }
    TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
    const qsizetype before = queue->songsArr().size();
    QList<TQLocalMusicModelPtr> records = pickedRecords();
    // The whole batch goes over in one call in picking order, so no reversal is needed as in
    // nextBatchSongMenu.
    queue->addSongsToPlayList(records);
    const bool added = queue->songsArr().size() > before;
    tell(added ? QStringLiteral("添加成功") : QStringLiteral("歌曲已经存在"));
    clearSelection();
    reloadData();
}

void TQAlbumMultVC::addBatchSongMenu(QWidget *view)
{
    if (m_songMenus.isEmpty())
        return;
    auto picker = std::make_shared<TQSongMenusVC>();
    picker->setList(m_songMenus);
    // The callback holds the page weakly, so a list chosen after the page is gone adds nothing.
    QPointer<TQAlbumMultVC> self(this);
    picker->setCallBack([self](const TQSongMenuModelPtr &list) {
        if (self)
            self->addToSongMenu(list);
    });
    // Without a view from the caller the popover hangs on the batch bar.
    QWidget *anchor = view ? view : m_batchView;
    TQPopoverManager::shared()->showPopoverVC(picker, anchor->rect(), anchor, 1, QSize(200, 300), {}, {});
}

void TQAlbumMultVC::addToSongMenu(const TQSongMenuModelPtr &list)
{
    if (!list)
        return;
    // Checked when a list is chosen, not when the picker opens, because this method can also be
    // called directly.
    if (m_multArray.isEmpty()) {
        tell(QStringLiteral("请先选择歌曲"));
        return;
    }
    QStringList ids;
    for (const Track &t : m_multArray)
        ids << QString::number(t.musicId());
    // Common end for reply and error, so each outcome gives one toast and one signal. The picks
    // are left as they are, unlike after the queue actions.
    auto settle = [this](bool accepted) {
        tell(accepted ? QStringLiteral("添加成功") : QStringLiteral("添加失败"));
        emit songMenuAddFinished(accepted);
    };
    TQHttpTool::request_saveUserPlaylistName(
        list->songMenuName, list->playlistId.toLongLong(), ids.join(QLatin1Char(',')),
        [settle](const QJsonObject &reply) { settle(TQReplyCode::isAccepted(reply)); },
        [settle](const HTTPError &) { settle(false); }, this);
}

void TQAlbumMultVC::exitBatchView()
{
    // Takes the marks off the opener's records before the page is removed, without waiting for the
    // destructor to do it.
    clearSelection();
    TQInterfaceSkipManager::shared()->removeAboverVC();
}

void TQAlbumMultVC::tell(const QString &message)
{
    TQTool::showTextOnlyProgressHUD(message);
    emit messageShown(message);
}
