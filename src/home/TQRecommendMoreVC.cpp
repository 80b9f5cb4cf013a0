/*
 * Builds a page of album tiles and fills it from one of two requests, picked by a flag given at
 * construction. The constructor lays out the widgets first and then sends the request; the reply
 * replaces the album list, lays out the grid again and emits albumsArrived. A failure emits the
 * same signal and leaves the list as it was. The grid reads the list by index through callbacks,
 * so a change of the list has to be followed by layoutGrid.
 */
#include "home/TQRecommendMoreVC.h"

#include "controls/TQPageRoutes.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewConstraints.h"
#include "foundation/ViewLayer.h"
#include "home/HomeLog.h"
#include "home/TQAlbumItem.h"
#include "home/TQCollectionGrid.h"
#include "net/TQHttpTool.h"

#include <QDebug>
#include <QScrollArea>
#include <QScrollBar>

TQRecommendMoreView::TQRecommendMoreView(bool isRecommend, const QString &title, QWidget *parent)
    : TQBaseView(parent)
    , m_isRecommend(isRecommend)
    , m_titleName(title)
{
    setUI();
    setData();
}

void TQRecommendMoreView::setUI()
{
    m_titleBar = new TQBaseView(this);
    m_title = TQTool::unBorderEditTextField(m_titleBar);
    m_title->setFont(TQTool::FontSize(24));
    m_title->setTextColor(Qt::white);
    m_title->setBackgroundColor(QColor(40, 40, 40));
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_title->setStringValue(m_isRecommend ? QStringLiteral("专辑推荐") : m_titleName);

    m_scroll = TQTool::hiddenScrollerArea(this);
    m_grid = new TQCollectionGrid;
    m_grid->setObjectName(QStringLiteral("cateCollectionView"));
    m_grid->setMinimumLineSpacing(24);
    m_grid->setMinimumInteritemSpacing(10);
    m_grid->setItemSize(QSize(129, 210));
    m_grid->setBackgroundColor(QColor(40, 40, 40));
    // Tiles are reused as the page scrolls.
    m_grid->setMakesItemsInSight(true);
    m_grid->setItems<TQAlbumItem>(
        QLatin1String(TQAlbumItem::kIdentity), [this] { return int(m_musicArray.size()); },
        [this](TQAlbumItem *tile, int i) { tile->setLastModel(m_musicArray.at(i)); }, [this](int i) { clickTile(i); });
    m_scroll->setWidget(m_grid);
    m_titleBar->show();
    m_title->show();
    m_scroll->show();
}

void TQRecommendMoreView::setData()
{
    auto success = [this](const QJsonObject &reply) {
        const QJsonValue items = reply.value(QStringLiteral("content")).toObject().value(QStringLiteral("items"));
        // The list is cut to kPageSize entries even when the reply holds more.
        m_musicArray = TQLatesReleaseAlbumModel::LastReleaseModelsWithDict(items).mid(0, kPageSize);
        layoutGrid();
        emit albumsArrived();
    };
    auto failure = [this](const HTTPError &e) {
        qCDebug(cwHome) << "more albums request failed" << e.description;
        emit albumsArrived();
    };
    if (m_isRecommend)
        TQHttpTool::request_getRecommendPage(m_pageNo, kPageSize, success, failure, this);
    else
        TQHttpTool::request_getNewReleasePage(m_pageNo, kPageSize, success, failure, this);
}

void TQRecommendMoreView::clickTile(int index)
{
    // An index from outside the class may lie beyond the list, for example before the reply has
    // come, and is then ignored.
    if (index >= 0 && index < m_musicArray.size())
        TQPageRoutes::openAlbum(m_musicArray.at(index)->albumId);
}

void TQRecommendMoreView::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    m_titleBar->setGeometry(0, 0, width(), 80);
    m_title->setGeometry(32, (80 - 24) / 2, 800, 24);
    // The grid keeps 32 free on the left and 17 on the right: a page 1000 wide leaves it 951. The
    // lower bound of 0 keeps a very small page from giving a negative size.
    m_scroll->setGeometry(32, 80, qMax(0, width() - 32 - 17), qMax(0, height() - 80));
    layoutGrid();
}

void TQRecommendMoreView::layoutGrid()
{
    // The width is set before the reload and the content height read after it, so the height
    // belongs to the new width. An empty list still gets a height of 1.
    const int w = m_scroll->viewport()->width();
    m_grid->resize(w, m_grid->height());
    m_grid->reloadData();
    m_grid->resize(w, qMax(m_grid->contentExtent(), 1));
}

TQRecommendMoreVC::TQRecommendMoreVC() = default;

void TQRecommendMoreVC::setIsRecommend(bool isRecommend)
{
    // The view takes the title in its constructor, so a title set on this object later does not
    // reach it.
    m_recommendMoreView = new TQRecommendMoreView(isRecommend, m_titleName);
    ViewConstraints::pinEdges(m_recommendMoreView, view());
}
