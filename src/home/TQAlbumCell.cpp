/*
 * Shows two album lists as tabs of paged tiles inside one table row. setNewestModels stores the
 * lists, layoutPages cuts them into pages, and the grid fetches the current page through
 * currentCards whenever it reloads. The header's callbacks change the tab or page number and then
 * reload the grid. initUI has to run before models arrive or the header calls back, because it
 * creates the grid they use.
 */
#include "home/TQAlbumCell.h"

#include "controls/TQPageRoutes.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQWindowMetrics.h"
#include "home/TQAlbumItem.h"
#include "home/TQHomePaging.h"
#include "home/TQRecommendMoreVC.h"
#include "platform/NSNotificationCenter.h"

TQAlbumCell::TQAlbumCell(const QRect &frame) : TQRecommendBaseCell(frame)
{
}

TQAlbumCell::~TQAlbumCell()
{
    // The observer's lambda holds a bare `this`, so it must not outlive the cell.
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

TQAlbumCell *TQAlbumCell::cellWithTableView(TQTableView *table)
{
    return TQRecommendBaseCell::cellWithTableView<TQAlbumCell>(table, QStringLiteral("TQAlbumCellIdentity"));
}

void TQAlbumCell::initUI()
{
    TQRecommendBaseCell::initUI();
    m_sectionHeader->setDelegate(this);
    m_clip = new QWidget(this);
    m_album = new TQCollectionGrid(m_clip);
    m_album->setObjectName(QStringLiteral("album"));
    m_album->setMinimumLineSpacing(24);
    m_album->setMinimumInteritemSpacing(18);
    // The same size the tile gives itself in its constructor.
    m_album->setItemSize(QSize(128, 210));
    m_album->setBackgroundColor(QColor(40, 40, 40));
    // The grid is given functions, not data: count, filling and clicks each ask currentCards
    // again, so they follow the tab and page at that moment. The index counts within the page, not
    // the whole list.
    m_album->setItems<TQAlbumItem>(
        QLatin1String(TQAlbumItem::kIdentity), [this] { return int(currentCards().size()); },
        [this](TQAlbumItem *tile, int i) {
            // The visit picks the setLastModel overload that fits the model type held in the card.
            std::visit([tile](const auto &m) { tile->setLastModel(m); }, currentCards().at(i));
        },
        [this](int i) { clickTile(i); });
    m_clip->show();
    m_album->show();
    NSNotificationCenter::defaultCenter()->addObserver(this, QStringLiteral("InfoNotification"),
                                                       [this](const NSNotification &) { InfoNotificationAction(); });
}

void TQAlbumCell::resizeEvent(QResizeEvent *event)
{
    TQRecommendBaseCell::resizeEvent(event);
    // A resize can arrive before initUI has made the two widgets.
    if (m_clip) {
        m_clip->setGeometry(0, TQCollectionHeader::kHeight, qMax(0, width() - 32),
                            qMax(0, height() - TQCollectionHeader::kHeight - 18));
        m_album->setGeometry(m_clip->rect());
    }
}

QString TQAlbumCell::latestTabTitle() const
{
    // With no latest releases there is no release time to show.
    const QString time = m_latest.isEmpty() || !m_latest.first() ? QString() : m_latest.first()->releaseTime;
    return QStringLiteral("最新发布(上次更新:%1)").arg(time);
}

void TQAlbumCell::setNewestModels(const QList<TQLatesReleaseAlbumModelPtr> &latest,
                                  const QList<TQRecommendedAlbummodelModelPtr> &recommended)
{
    m_latest = latest;
    m_recommended = recommended;
    if (m_sectionHeader->columns().isEmpty()) {
        m_sectionHeader->setTitleString(QStringLiteral("专辑"));
        m_sectionHeader->setColumns({latestTabTitle(), QStringLiteral("推荐专辑")});
        m_sectionHeader->setTypes({TQCollectionHeader::PageArrows, TQCollectionHeader::Tabs, TQCollectionHeader::More});
    }
    layoutPages();
}

// Cuts both lists, not just the visible one, so that a tab switch needs no new layout. The order
// matters: the page size is read first, the pages are built from it, and only then can the page
// number be clamped against the new count.
void TQAlbumCell::layoutPages()
{
    m_lineNumber = TQWindowMetrics::isLargeWindow() ? 20 : 12;
    m_groupNewItems = TQHomePaging::pages(m_latest, m_lineNumber);
    m_groupRecommendItems = TQHomePaging::pages(m_recommended, m_lineNumber);
    // Fewer pages after new data or a larger window: stay on the last one there is.
    m_currentPage = TQHomePaging::clamp(m_currentPage, pageCount());
    m_album->reloadData();
}

qsizetype TQAlbumCell::pageCount() const
{
    return m_currentIndex == 0 ? m_groupNewItems.size() : m_groupRecommendItems.size();
}

QList<TQAlbumCell::Card> TQAlbumCell::currentCards() const
{
    QList<Card> cards;
    if (m_currentIndex == 0) {
        // value() gives an empty list for a page that does not exist, so an empty tab yields no
        // cards instead of failing.
        for (const auto &m : m_groupNewItems.value(m_currentPage))
            cards.append(m);
    } else {
        for (const auto &m : m_groupRecommendItems.value(m_currentPage))
            cards.append(m);
    }
    return cards;
}

// Steps within the visible tab, because pageCount depends on the current tab.
void TQAlbumCell::songSheetPrevious(bool previous)
{
    m_currentPage = TQHomePaging::step(m_currentPage, pageCount(), previous);
    m_album->reloadData();
}

void TQAlbumCell::singleSongSwitch(qint64 index)
{
    // The other tab may have fewer pages, so a switch starts at its first page.
    m_currentPage = 0;
    m_currentIndex = index;
    m_album->reloadData();
}

void TQAlbumCell::songSheetMore()
{
    auto page = std::make_shared<TQRecommendMoreVC>();
    page->setTitleName(latestTabTitle());
    // Tab 1 is the recommended one; the new page is told which list was showing.
    page->setIsRecommend(m_currentIndex == 1);
    TQInterfaceSkipManager::shared()->insertAboverVC(page);
}

void TQAlbumCell::clickTile(int index)
{
    const QList<Card> cards = currentCards();
    // The index belongs to the page as the grid last drew it, so it is checked against the cards
    // as they are now.
    if (index < 0 || index >= cards.size())
        return;
    // The lambda is compiled for both model types, and std::visit needs the same return type from
    // each.
    const qint64 id = std::visit([](const auto &m) { return m ? m->albumId : 0; }, cards.at(index));
    TQPageRoutes::openAlbum(id);
}

// The albums are unchanged here; the page size is read again from the window state, and the pages
// are cut to match.
void TQAlbumCell::InfoNotificationAction()
{
    layoutPages();
}
