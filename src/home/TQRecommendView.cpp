/*
 * Shows the home page as a table whose rows follow a list of layout names. The name decides the
 * kind of cell and the height, and is also the key under which the row's data is looked up.
 * Setting the names only stores them; setting the data reloads the table, so the names have to be
 * in place first. The table then calls back for the row count, heights and cells. Two
 * notifications also act on it: one measures the rows again, the other moves the scroll position
 * by one.
 */
#include "home/TQRecommendView.h"

#include "foundation/TQWindowMetrics.h"
#include "foundation/ViewLayer.h"
#include "home/HomeLog.h"
#include "home/TQAlbumCell.h"
#include "home/TQCarouselCell.h"
#include "home/TQCommonCell.h"
#include "home/TQSingleSongCell.h"
#include "home/TQSongSheetCell.h"
#include "home/TQThreeBannerCell.h"
#include "platform/NSNotificationCenter.h"

#include <QDebug>
#include <QScrollBar>
#include <cmath>

namespace {
// Each of these is one whole layout name, commas included, and is compared as a whole: the same
// parts in another order would not match.
const QString kSingles = QStringLiteral("recommendedMusic,hotDayMusic,hotWeekMusic,hotMonthMusic");
const QString kAlbums = QStringLiteral("latestReleaseAlbum,recommendedAlbum");
} // namespace

TQRecommendView::TQRecommendView(QWidget *parent) : TQBaseView(parent)
{
    ViewLayer::setBackgroundColor(this, QColor(40, 40, 40));
    m_table = new TQTableView(this);
    m_table->setObjectName(QStringLiteral("recommendView"));
    m_table->setBackgroundColor(QColor(40, 40, 40));
    // Rows are made as they come into sight and kept, each with its tab and page as the user left them.
    m_table->setMakesRowsInSight(true, true);
    m_table->setDataSource(this);
    // The wheel scrolls the page; a scroller would take the last points of every row's width.
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->show();
    // Both callbacks capture this view, so the destructor must remove the observer before the view
    // is gone.
    auto *center = NSNotificationCenter::defaultCenter();
    center->addObserver(this, QStringLiteral("InfoNotification"),
                        [this](const NSNotification &) { InfoNotificationAction(); });
    center->addObserver(this, QStringLiteral("TableViewMove"), [this](const NSNotification &) { tableViewMove(); });
}

TQRecommendView::~TQRecommendView()
{
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

bool TQRecommendView::isLarge()
{
    return TQWindowMetrics::isLargeWindow();
}

// Exact names are tested first, then names that merely contain a known part, so "middleBanners2"
// is a banner row. A name such as "hotDayMusic" alone matches nothing and falls through to the
// last line.
TQRecommendView::RowKind TQRecommendView::rowKindForName(const QString &name)
{
    if (name == QLatin1String("topBanners"))
        return RowKind::Carousel;
    if (name == QLatin1String("recommendedMusiclist"))
        return RowKind::SongSheet;
    if (name == kSingles)
        return RowKind::Singles;
    if (name == kAlbums || name == QLatin1String("recommendedAlbum"))
        return RowKind::Albums;
    if (name.contains(QLatin1String("middleBanners")))
        return RowKind::MiddleBanners;
    if (name.contains(QLatin1String("commonColumn")))
        return RowKind::Common;
    return RowKind::MiddleBanners;
}

void TQRecommendView::setRecommendData(const QHash<QString, TQHomeRowData> &data)
{
    // The data is stored before the reload because the table asks viewForRow for cells, and that
    // reads this hash.
    m_recommendData = data;
    m_table->reloadData();
    emit rowsLaidOut();
}

int TQRecommendView::numberOfRows(TQTableView *)
{
    return int(m_layoutNames.size());
}

int TQRecommendView::heightOfRow(TQTableView *, int row)
{
    // The height is rounded to the nearest whole number, not cut: 210.6 gives 211. A row outside
    // the list is measured under an empty name.
    return int(std::lround(TQRecommendBaseCell::cellHeight(m_layoutNames.value(row), isLarge())));
}

QWidget *TQRecommendView::viewForRow(TQTableView *table, int row)
{
    const QString name = m_layoutNames.value(row);
    // A name with no entry in the hash gets a default-made data object, so the row still gets its
    // cell.
    const TQHomeRowData data = m_recommendData.value(name);
    qCDebug(cwHome) << "add";
    switch (rowKindForName(name)) {
    case RowKind::Carousel: {
        auto *cell = TQCarouselCell::cellWithTableView(table);
        cell->setMusics(data.list<TQBannerModelPtr>());
        return cell;
    }
    case RowKind::SongSheet: {
        auto *cell = TQSongSheetCell::cellWithTableView(table);
        cell->setSongSheets(data.list<TQStreamingRecommendListModelPtr>());
        return cell;
    }
    case RowKind::Singles: {
        auto *cell = TQSingleSongCell::cellWithTableView(table);
        // List 0 holds the recommended songs and lists 1 to 3 the day, week and month charts, in
        // the order of the names in kSingles. The cell's tabs count the same way, so the order
        // must not change here alone.
        cell->setSingleSongs(data.list<TQSingleMusicModelPtr>(0),
                             {data.list<TQSingleMusicCategoryModelPtr>(1), data.list<TQSingleMusicCategoryModelPtr>(2),
                              data.list<TQSingleMusicCategoryModelPtr>(3)});
        return cell;
    }
    case RowKind::Albums: {
        auto *cell = TQAlbumCell::cellWithTableView(table);
        // "recommendedAlbum" alone brings the recommended list itself: shown under its tab.
        if (data.joined)
            cell->setNewestModels(data.list<TQLatesReleaseAlbumModelPtr>(0),
                                  data.list<TQRecommendedAlbummodelModelPtr>(1));
        else
            cell->setNewestModels({}, data.list<TQRecommendedAlbummodelModelPtr>(0));
        return cell;
    }
    case RowKind::Common: {
        auto *cell = TQCommonCell::cellWithTableView(table);
        cell->setCommons(data.list<TQCommerColumnModelPtr>());
        return cell;
    }
    // Leaves the switch for the banner cell below, which also serves the names without a kind.
    case RowKind::MiddleBanners:
        break;
    }
    // Names without a kind of their own show as a banner strip; only banners fill it.
    auto *cell = TQThreeBannerCell::cellWithTableView(table);
    cell->setBannerModels(data.list<TQMidBannerModelPtr>());
    return cell;
}

void TQRecommendView::tableViewMove()
{
    // The scroll bar limits the value to its range, so at the bottom of the page this moves
    // nothing.
    QScrollBar *bar = m_table->verticalScrollBar();
    bar->setValue(bar->value() + 1);
}

void TQRecommendView::InfoNotificationAction()
{
    // Every row whose height depends on the window is measured again, not just one of them.
    const int keep = m_table->verticalScrollBar()->value();
    m_table->reloadData();
    m_table->verticalScrollBar()->setValue(keep);
    emit rowsLaidOut();
}

void TQRecommendView::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    // Only the left side has a margin; the table runs to the right edge, and a cell that wants
    // space there must leave it itself.
    m_table->setGeometry(32, 0, qMax(0, width() - 32), height());
}
