/*
 * Shows one disc as a header above a grid of track rows, and turns row clicks into playback or
 * into a multiple choice. setDiscModel() stores the disc and reloadData() sizes both parts, after
 * which the grid asks back through its callbacks and fillRow() fills each row. Clicks return to
 * rowClicked(), which flips the row's mark in m_toggled. fillRow() reads the same set, so a row
 * filled again later gets the right mark.
 */
#include "album/TQDiscItem.h"

#include "album/AlbumLog.h"
#include "album/TQDiscHeaderView.h"
#include "foundation/TQWindowMetrics.h"
#include "foundation/ViewLayer.h"
#include "home/TQCollectionGrid.h"
#include "home/TQHomePlay.h"
#include "platform/NSNotificationCenter.h"

#include <QDebug>

TQDiscItem::TQDiscItem(QWidget *parent) : TQCollectionItem(parent)
{
    setIdentifier(QString::fromLatin1(kIdentity));
    ViewLayer::setBackgroundColor(this, QColor(40, 40, 40));
    m_header = new TQDiscHeaderView(this);
    m_rows = new TQCollectionGrid(this);
    m_rows->setBackgroundColor(QColor(40, 40, 40));
    m_rows->setMinimumLineSpacing(0);
    m_rows->setMinimumInteritemSpacing(0);
    // The rows take their own presses (check box, play, heart); the grid only shows them.
    m_rows->setSelectable(false);
    m_rows->registerClass(QString::fromLatin1(TQAlbumDetailSIngleItem::kIdentity),
                          [] { return new TQAlbumDetailSIngleItem; });
    // The callbacks read m_discModel at the time of the call, so a new disc needs only a reload.
    // The row class is registered above under the identifier that itemAtIndex asks for.
    m_rows->numberOfItems = [this] { return rowCount(); };
    m_rows->itemAtIndex = [this](int i) -> TQCollectionItem * {
        auto *row = static_cast<TQAlbumDetailSIngleItem *>(
            m_rows->makeItemWithIdentifier(QString::fromLatin1(TQAlbumDetailSIngleItem::kIdentity)));
        fillRow(row, i);
        return row;
    };
    m_rows->setMakesItemsInSight(true);
    NSNotificationCenter::defaultCenter()->addObserver(this, QStringLiteral("InfoNotification"),
                                                       [this](const NSNotification &) { InfoNotificationAction(); });
    // No disc is set yet, so this lays out the header over a grid of height 0.
    reloadData();
}

int TQDiscItem::rowWidth()
{
    return TQWindowMetrics::isLargeWindow() ? 1560 : 953;
}

// Static, so the page can size an item before it exists. Must agree with the heights reloadData()
// gives: three tracks take 3 * kDiscRowHeight plus the header's kHeight, and a null disc takes the
// header alone.
QSize TQDiscItem::itemSize(const TQCDListModelPtr &disc)
{
    const int tracks = disc ? int(disc->musiclist.size()) : 0;
    return QSize(rowWidth(), TQAlbumDetailSIngleItem::kDiscRowHeight * tracks + TQDiscHeaderView::kHeight);
}

// The disc must be stored before reloadData(), which takes the row count and the header texts from
// it.
void TQDiscItem::setDiscModel(const TQCDListModelPtr &disc, qint64 discIndex)
{
    m_discModel = disc;
    m_header->setSection(discIndex);
    reloadData();
}

int TQDiscItem::rowCount() const
{
    return m_discModel ? int(m_discModel->musiclist.size()) : 0;
}

// The cast relies on TQAlbumDetailSIngleItem being the only class this grid makes.
TQAlbumDetailSIngleItem *TQDiscItem::rowAt(int index) const
{
    return index >= 0 && index < rowCount() ? static_cast<TQAlbumDetailSIngleItem *>(m_rows->itemAt(index)) : nullptr;
}

QList<TQLocalMusicModelPtr> TQDiscItem::trackRecords() const
{
    QList<TQLocalMusicModelPtr> out;
    if (!m_discModel)
        return out;
    for (const auto &t : m_discModel->musiclist)
        if (t)
            out.append(TQHomePlay::streamedRecord(t->musicName, t->artist, t->musicId));
    return out;
}

// An index outside the records leaves the play queue as it is.
void TQDiscItem::TQAlbumDetailSIngleItemPlayStreamingIndex(int index)
{
    const auto records = trackRecords();
    if (index >= 0 && index < records.size())
        TQHomePlay::playList(records, index);
}

// Flips the row's mark, then either collects the track or plays it. In multiple mode a second
// click takes the track out of m_multArray again, and nothing is played.
void TQDiscItem::rowClicked(int index)
{
    TQAlbumDetailSIngleItem *row = rowAt(index);
    if (!row)
        return;
    // remove() returns true only if the index was in the set, so two clicks on a row cancel out.
    if (!m_toggled.remove(index))
        m_toggled.insert(index);
    row->setIsSelected(!row->isSelected());
    if (m_isMult) {
        const TQMusicListModelPtr track = m_discModel->musiclist.at(index);
        if (!m_multArray.removeOne(track))
            m_multArray.append(track);
        return;
    }
    TQAlbumDetailSIngleItemPlayStreamingIndex(index);
}

void TQDiscItem::InfoNotificationAction()
{
    qCDebug(cwAlbum).noquote() << QStringLiteral("screen%1").arg(double(TQWindowMetrics::mainWindowWidth()), 0, 'f', 6);
    reloadData();
}

void TQDiscItem::fillRow(TQAlbumDetailSIngleItem *row, int index)
{
    // A row may be filled more than once. Without the unique connection a single click would then
    // run rowClicked() twice, and the second run would undo the mark set by the first.
    connect(row, &TQAlbumDetailSIngleItem::rowClicked, this, &TQDiscItem::rowClicked, Qt::UniqueConnection);
    row->setIsMult(false);
    row->setMusicListModel(m_discModel->musiclist.at(index));
    // Unequal means marked. With whole-select on, an untouched row gives true != false and is
    // marked, while a clicked one gives true != true and is not.
    row->setIsSelected(m_isWholeSelect != m_toggled.contains(index));
    row->setIndex(index);
    row->setDelegate(this);
}

// Brings everything in line with the current disc and window width. Clearing m_toggled returns all
// rows to the whole-select mark. The grid gets its item size and geometry first and is reloaded
// last, so that it builds rows for the new measures.
void TQDiscItem::reloadData()
{
    const int w = rowWidth();
    m_header->setGeometry(0, 0, w, TQDiscHeaderView::kHeight);
    m_header->setDiscModel(m_discModel);
    m_toggled.clear();
    m_rows->setItemSize(QSize(w, TQAlbumDetailSIngleItem::kDiscRowHeight));
    m_rows->setGeometry(0, TQDiscHeaderView::kHeight, w, TQAlbumDetailSIngleItem::kDiscRowHeight * rowCount());
    m_rows->reloadData();
}
