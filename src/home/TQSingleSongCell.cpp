/*
 * Shows a home row of songs under four tabs: tab 0 lists the recommended songs, the others one
 * category of a chart. m_currentIndex and m_currentFilter say what is shown, and m_items is the
 * list they select. New data, a tab switch and a category choice each refill m_items through
 * songsOf and then reload the grid, whose callbacks read m_items and the tab. A click on a song
 * passes the whole of m_items on for playback. A window notification changes only the layout.
 */
#include "home/TQSingleSongCell.h"

#include "controls/TQPageRoutes.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/TQWindowMetrics.h"
#include "foundation/ViewLayer.h"
#include "home/HomeLog.h"
#include "home/TQHomePlay.h"
#include "home/TQSingleRankItem.h"
#include "platform/NSNotificationCenter.h"

#include <QDebug>

TQSingleExpView::TQSingleExpView(QWidget *parent) : QWidget(parent)
{
    ViewLayer::setBackgroundColor(this, QColor(40, 40, 40));
    m_inner = new QWidget(this);
    // The positions are fixed and meant to stand over the columns of the song rows, so they do not
    // follow the width.
    const QList<std::pair<QString, QRect>> labels{{QStringLiteral("单曲名"), QRect(96, 0, 100, 14)},
                                                  {QStringLiteral("艺术家"), QRect(564, 0, 80, 14)}};
    for (const auto &[text, frame] : labels) {
        TQBaseTextField *label = TQTool::unBorderEditTextField(m_inner);
        label->setFont(TQTool::FontSize(14));
        label->setTextColor(QColor(100, 100, 100));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setStringValue(text);
        label->setGeometry(frame);
        label->show();
    }
}

void TQSingleExpView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The inner widget stays 14 high, so in the taller strip used after a window change the titles
    // keep to the top.
    m_inner->setGeometry(0, 0, width(), 14);
}

TQSingleSongCell::TQSingleSongCell(const QRect &frame) : TQRecommendBaseCell(frame)
{
}

TQSingleSongCell::~TQSingleSongCell()
{
    // The observer's callback captures this cell and must not outlive it.
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

TQSingleSongCell *TQSingleSongCell::cellWithTableView(TQTableView *table)
{
    return TQRecommendBaseCell::cellWithTableView<TQSingleSongCell>(table, QStringLiteral("TQSingleSongCell"));
}

void TQSingleSongCell::initUI()
{
    // The base runs first, as the header used on the next line belongs to it.
    TQRecommendBaseCell::initUI();
    m_sectionHeader->setDelegate(this);
    m_expView = new TQSingleExpView(this);
    m_expViewTwo = new TQSingleExpView(this);
    m_musicList = new TQCollectionGrid(this);
    m_musicList->setObjectName(QStringLiteral("musicList"));
    m_musicList->setMinimumLineSpacing(0);
    m_musicList->setMinimumInteritemSpacing(0);
    m_musicList->setBackgroundColor(QColor(40, 40, 40));
    m_musicList->registerClass(QLatin1String(TQSingleSongItem::kIdentity), [] { return new TQSingleSongItem; });
    m_musicList->registerClass(QLatin1String(TQSingleRankItem::kIdentity), [] { return new TQSingleRankItem; });
    m_musicList->numberOfItems = [this] { return int(m_items.size()); };
    // Chart tabs use the ranked row and tab 0 the plain one. Each kind has its own identifier,
    // which is what makes the casts below valid. The place shown counts from 1, so index 0 reads
    // "No.1".
    m_musicList->itemAtIndex = [this](int i) -> TQCollectionItem * {
        if (m_currentIndex != 0) {
            auto *row = static_cast<TQSingleRankItem *>(
                m_musicList->makeItemWithIdentifier(QLatin1String(TQSingleRankItem::kIdentity)));
            row->sortNum()->setStringValue(QStringLiteral("No.%1").arg(i + 1));
            row->setRankMusicModel(m_items.at(i));
            return row;
        }
        auto *row = static_cast<TQSingleSongItem *>(
            m_musicList->makeItemWithIdentifier(QLatin1String(TQSingleSongItem::kIdentity)));
        row->setSingleModel(m_items.at(i));
        // The delegate and index let the row's play button call TQSingleSongItemPlayClicked with
        // its place in m_items.
        row->setDelegate(this);
        row->setIndex(i);
        return row;
    };
    m_musicList->didSelectItems = [this](const QList<int> &selected) {
        if (!selected.isEmpty())
            playFrom(selected.last());
    };
    // The second strip is not shown here; layoutStrips decides on it by the window size.
    for (QWidget *v : {static_cast<QWidget *>(m_expView), static_cast<QWidget *>(m_musicList)})
        v->show();
    NSNotificationCenter::defaultCenter()->addObserver(this, QStringLiteral("InfoNotification"),
                                                       [this](const NSNotification &) { InfoNotificationAction(); });
    layoutStrips();
}

void TQSingleSongCell::layoutStrips()
{
    // A resize can come before initUI has made the grid and the strips.
    if (!m_musicList)
        return;
    // The rows end 32 before the row's right edge, as the other rows' tiles do: one song a line
    // in the normal window, two in the large one, each no wider than its share of that width.
    const bool large = TQWindowMetrics::isLargeWindow();
    const int listWidth = qMax(0, width() - 32);
    const int perLine = large ? 2 : 1;
    // In the large window a cell 1600 wide has 1568 for the list, so half would be 784 and the
    // limit of 760 applies. In the normal window a cell 900 wide gives 868, below the limit of
    // 920.
    const int rowWidth = qMin(large ? 760 : 920, listWidth / perLine);
    m_musicList->setItemSize(QSize(rowWidth, 64));
    const int top = TQCollectionHeader::kHeight;
    // Until the first window notification the strips sit right under the header, 14 high; after it
    // they sit 12 lower and are 20 high.
    if (!m_resized) {
        const int w = qMin(large ? 760 : 900, rowWidth);
        m_expView->setGeometry(0, top, w, 14);
        m_expViewTwo->setGeometry(rowWidth, top, w, 14);
    } else {
        m_expView->setGeometry(0, top + 12, rowWidth, 20);
        m_expViewTwo->setGeometry(rowWidth, top + 12, rowWidth, 20);
    }
    // The second strip titles the second song of a line, so it shows only where there is one.
    m_expViewTwo->setVisible(perLine > 1);
    // QRect's bottom is the last row inside the rectangle, so 1 is added to get the edge, then 8
    // as a gap. The list thus starts 22 below the header at first, and 40 below it after a window
    // change.
    const int listTop = m_expView->geometry().bottom() + 1 + 8;
    // 36 stay free under the list, and a cell too low for that gives the list a height of 0.
    m_musicList->setGeometry(0, listTop, listWidth, qMax(0, height() - 36 - listTop));
}

void TQSingleSongCell::resizeEvent(QResizeEvent *event)
{
    TQRecommendBaseCell::resizeEvent(event);
    layoutStrips();
}

QList<TQSingleMusicCategoryModelPtr> TQSingleSongCell::chart(qint64 tab) const
{
    // Tab 1 is the first chart, at position 0. Tab 0 and tabs without a chart give an empty list.
    return tab >= 1 && tab <= m_charts.size() ? m_charts.at(tab - 1) : QList<TQSingleMusicCategoryModelPtr>{};
}

QList<TQSingleMusicModelPtr> TQSingleSongCell::songsOf(qint64 tab, qint64 category) const
{
    if (tab == 0)
        return m_recommended;
    // value() gives a null pointer for a category outside the chart, which ends as an empty song
    // list.
    const auto c = chart(tab).value(category);
    return c ? c->tracks() : QList<TQSingleMusicModelPtr>{};
}

void TQSingleSongCell::setSingleSongs(const QList<TQSingleMusicModelPtr> &recommended,
                                      const QList<QList<TQSingleMusicCategoryModelPtr>> &charts)
{
    m_recommended = recommended;
    m_charts = charts;
    // The header is set up once; data handed over again keeps the tab and category shown.
    if (m_sectionHeader->columns().isEmpty()) {
        m_sectionHeader->setTitleString(QStringLiteral("单曲"));
        m_sectionHeader->setColumns(
            {QStringLiteral("推荐"), QStringLiteral("日榜单"), QStringLiteral("周榜单"), QStringLiteral("月榜单")});
        m_sectionHeader->setTypes({TQCollectionHeader::More, TQCollectionHeader::TabsAndDropdown});
        m_sectionHeader->setIsHideMore(true);
    }
    // New data may bring fewer categories: with category 3 shown and only two left, the first is
    // taken. On tab 0 the chart is empty, so the category is 0 there.
    if (m_currentFilter >= chart(m_currentIndex).size())
        m_currentFilter = 0;
    m_items = songsOf(m_currentIndex, m_currentFilter);
    m_musicList->reloadData();
}

void TQSingleSongCell::singleSongSwitch(qint64 index)
{
    if (index != 0) {
        QStringList names;
        // An empty category entry still adds a name, so that a place in the dropdown equals the
        // index in the chart.
        for (const auto &c : chart(index))
            names.append(c ? c->categoryName : QString());
        m_sectionHeader->setFilters(names);
    }
    m_currentIndex = index;
    // Another tab starts at its first category, since the old index may not exist there.
    m_currentFilter = 0;
    m_items = songsOf(index, 0);
    m_musicList->reloadData();
}

void TQSingleSongCell::singleSongFilter(qint64 index)
{
    // Tab 0 has no categories, so a choice made there is ignored.
    if (m_currentIndex <= 0)
        return;
    m_currentFilter = index;
    m_items = songsOf(m_currentIndex, index);
    m_musicList->reloadData();
}

void TQSingleSongCell::songSheetMore()
{
    TQPageRoutes::showDiscoverTab(3);
}

void TQSingleSongCell::playFrom(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    QList<TQLocalMusicModelPtr> records;
    // One record is made for each song in the same order, so the index of the click is also right
    // for the records. They carry an empty artist text and no URL.
    for (const auto &song : std::as_const(m_items)) {
        auto r = TQHomePlay::streamedRecord(song->title.isNull() ? QStringLiteral("") : song->title, QStringLiteral(""),
                                            song->musicIdValue());
        r->url = QString();
        records.append(r);
    }
    TQHomePlay::playList(records, index);
}

void TQSingleSongCell::TQSingleSongItemPlayClicked(int index)
{
    playFrom(index);
}

void TQSingleSongCell::InfoNotificationAction()
{
    const bool large = TQWindowMetrics::isLargeWindow();
    qCDebug(cwHome).noquote() << QStringLiteral("screen%1").arg(large ? 1 : 0);
    // Set before the layout, which reads it, and not cleared again: from the first notification
    // on, the cell keeps the lower, taller strips.
    m_resized = true;
    layoutStrips();
    // The layout may have changed the item size, so the rows are made anew.
    m_musicList->reloadData();
}
