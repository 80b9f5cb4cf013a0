/*
 * Shows song lists as a horizontal row of tiles, one page at a time. setSongSheets cuts the full
 * list into groups, and the grid's count, fill and click callbacks read the group at
 * m_currentPage, so a change of page or grouping has to be followed by reloadData. initUI must run
 * before lists are set or pages turned, since it creates the grid. A posted "InfoNotification"
 * resizes the tiles and groups the same lists again.
 */
#include "home/TQSongSheetCell.h"

#include "controls/TQPageRoutes.h"
#include "foundation/TQWindowMetrics.h"
#include "home/HomeLog.h"
#include "home/TQHomePaging.h"
#include "home/TQSongSheetItem.h"
#include "platform/NSNotificationCenter.h"

#include <QDebug>

namespace {
// Goes with the page length chosen in setSongSheets: six tiles of 227 with five gaps of 24 take
// 1482, four of 204 with three gaps take 888.
QSize tileSize()
{
    return TQWindowMetrics::isLargeWindow() ? QSize(227, 227) : QSize(204, 204);
}
} // namespace

TQSongSheetCell::TQSongSheetCell(const QRect &frame) : TQRecommendBaseCell(frame)
{
}

// The observer callback captures this, so it must be gone before the cell is.
TQSongSheetCell::~TQSongSheetCell()
{
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

TQSongSheetCell *TQSongSheetCell::cellWithTableView(TQTableView *table)
{
    return TQRecommendBaseCell::cellWithTableView<TQSongSheetCell>(table, QStringLiteral("TQSongSheetCell"));
}

void TQSongSheetCell::initUI()
{
    TQRecommendBaseCell::initUI();
    m_sectionHeader->setTitleString(QStringLiteral("歌单"));
    m_sectionHeader->setDelegate(this);
    m_clip = new QWidget(this);
    m_musicSheet = new TQCollectionGrid(m_clip);
    m_musicSheet->setObjectName(QStringLiteral("musicSheet"));
    m_musicSheet->setDirection(TQCollectionGrid::Direction::Horizontal);
    m_musicSheet->setMinimumLineSpacing(24);
    m_musicSheet->setItemSize(tileSize());
    m_musicSheet->setBackgroundColor(QColor(40, 40, 40));
    m_musicSheet->setItems<TQSongSheetItem>(
        QLatin1String(TQSongSheetItem::kIdentity), [this] { return int(currentItems().size()); },
        [this](TQSongSheetItem *tile, int i) { tile->setAlbumModel(currentItems().at(i)); },
        [this](int i) { clickTile(i); });
    m_clip->show();
    m_musicSheet->show();
    NSNotificationCenter::defaultCenter()->addObserver(this, QStringLiteral("InfoNotification"),
                                                       [this](const NSNotification &) { InfoNotificationAction(); });
}

void TQSongSheetCell::resizeEvent(QResizeEvent *event)
{
    TQRecommendBaseCell::resizeEvent(event);
    // A resize can arrive before initUI has created the clip and the grid.
    if (!m_clip)
        return;
    // The clip reaches 32 past the row's right edge.
    m_clip->setGeometry(0, TQCollectionHeader::kHeight, width() + 32,
                        qMax(0, height() - TQCollectionHeader::kHeight - 36));
    m_musicSheet->setGeometry(m_clip->rect());
}

void TQSongSheetCell::setSongSheets(const QList<TQStreamingRecommendListModelPtr> &songSheets)
{
    m_songSheets = songSheets;
    // Grouping changes what a page holds, so the old page number would no longer point at the same
    // tiles.
    m_currentPage = 0;
    m_lineNumber = TQWindowMetrics::isLargeWindow() ? 6 : 4;
    m_groupItems = TQHomePaging::pages(m_songSheets, m_lineNumber);
    // The arrows are set up once; later calls find the header's types filled.
    if (m_sectionHeader->types().isEmpty())
        m_sectionHeader->setTypes({TQCollectionHeader::PageArrows});
    m_musicSheet->reloadData();
}

void TQSongSheetCell::songSheetPrevious(bool previous)
{
    m_currentPage = TQHomePaging::step(m_currentPage, pageCount(), previous);
    m_musicSheet->reloadData();
}

void TQSongSheetCell::clickTile(int index)
{
    // value() gives a null pointer for an index outside the page, and then no page opens.
    if (const auto list = currentItems().value(index))
        TQPageRoutes::openSongList(list);
}

void TQSongSheetCell::InfoNotificationAction()
{
    qCDebug(cwHome).noquote() << QStringLiteral("width%1").arg(TQWindowMetrics::mainWindowWidth());
    m_musicSheet->setItemSize(tileSize());
    // The argument is the member itself, and assigning a QList to itself leaves it intact. The row
    // also returns to its first page.
    setSongSheets(m_songSheets);
}
