/*
 * Fills a grid of song-list tiles, first for category 0 and then for whichever category is picked.
 * A pick arrives in cateChoose(), starts a request, and its reply replaces m_items and reloads the
 * grid, whose callbacks read that list. The categories come from a separate request and go to the
 * top view. The views are built before the first request, because the categories' reply uses the
 * top view without a null check.
 */
#include "songlists/TQSongMenuController.h"

#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQWindowMetrics.h"
#include "foundation/ViewConstraints.h"
#include "foundation/ViewLayer.h"
#include "home/TQSongSheetItem.h"
#include "net/TQHttpTool.h"
#include "platform/NSNotificationCenter.h"
#include "songlists/SonglistsLog.h"
#include "songlists/TQSongMenuDetailVC.h"
#include "songlists/TQSongMenuTopView.h"
#include "songlists/TQTileScrollView.h"

#include <QDebug>

TQSongMenuController::TQSongMenuController() = default;

void TQSongMenuController::viewDidLoad()
{
    TQMainBaseController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TQSongMenuControllerView"));
    NSNotificationCenter::defaultCenter()->addObserver(this, QStringLiteral("InfoNotification"),
                                                       [this](const NSNotification &) { InfoNotificationAction(); });
    initUI();
    requestData();
}

void TQSongMenuController::initUI()
{
    QWidget *root = view();
    ViewLayer::setBackgroundColor(root, QColor(40, 40, 40));
    m_topView = new TQSongMenuTopView;
    m_topView->setDelegate(this);
    ViewConstraints::pinFrame(m_topView, root, [](const QRect &b) { return QRect(0, 0, b.width(), 76); });
    m_scrollView = new TQTileScrollView;
    TQCollectionGrid *grid = m_scrollView->grid();
    grid->setObjectName(QStringLiteral("musicSheet"));
    grid->setMinimumLineSpacing(24);
    grid->setMinimumInteritemSpacing(24);
    // Sets the first tile size here; later notifications set it again.
    applyItemSize();
    grid->setItems<TQSongSheetItem>(
        QLatin1String(TQSongSheetItem::kIdentity), [this] { return int(m_items.size()); },
        [this](TQSongSheetItem *tile, int i) { tile->setMusicModel(m_items.at(i)); }, [this](int i) { openTile(i); });
    // Starts under the 76 high top view, 32 in from the left and 17 from the right: 1000 wide
    // leaves 951 for the grid.
    ViewConstraints::pinFrame(m_scrollView, root, [](const QRect &b) {
        return QRect(32, 76, qMax(0, b.width() - 32 - 17), qMax(0, b.height() - 76));
    });
}

TQCollectionGrid *TQSongMenuController::musicSheet() const
{
    return m_scrollView ? m_scrollView->grid() : nullptr;
}

void TQSongMenuController::applyItemSize()
{
    // Two fixed sizes, chosen by the window and not by the grid's width; the tiles are square in
    // both.
    const int side = TQWindowMetrics::isLargeWindow() ? 227 : 204;
    m_scrollView->grid()->setItemSize(QSize(side, side));
}

void TQSongMenuController::InfoNotificationAction()
{
    // The observer is registered before initUI(), so a notification may find no grid yet.
    if (!m_scrollView)
        return;
    qCDebug(cwSonglists).noquote() << QStringLiteral("width%1").arg(double(TQWindowMetrics::mainWindowWidth()), 0, 'f',
                                                                    6);
    // The new size goes in before the reload, so that the tiles are laid out with it.
    applyItemSize();
    m_scrollView->reloadData();
}

void TQSongMenuController::requestData()
{
    m_items.clear();
    // The two requests do not wait for each other, and either reply may come first.
    request_categoryId(0);
    TQHttpTool::request_SongMenuCategoriesSuccess(
        [this](const QJsonObject &reply) {
            const QJsonArray groups =
                reply.value(QStringLiteral("content")).toObject().value(QStringLiteral("items")).toArray();
            m_songCateModels = TQSongParentCateModel::SongParentCateModelsWithDict(groups);
            m_topView->setSongMenus(m_songCateModels);
        },
        [](const HTTPError &e) { qCDebug(cwSonglists) << "song-list categories failed" << e.description; }, this);
}

void TQSongMenuController::request_categoryId(qint64 categoryId)
{
    // Each request remembers its own number. If request 1 is answered after request 2 was sent, 1
    // no longer equals m_requestSerial and the reply is dropped. A failed request leaves the
    // current tiles in place, yet older replies stay dropped because the number has already moved
    // on.
    const quint64 serial = ++m_requestSerial;
    TQHttpTool::request_SongMenuCategoryId(
        categoryId, 0, kPageSize,
        [this, serial](const QJsonObject &reply) {
            if (serial != m_requestSerial)
                return; // an earlier pick's reply came late; the later pick decides
            const QJsonValue items = reply.value(QStringLiteral("content")).toObject().value(QStringLiteral("items"));
            // Cut to one page even if the reply holds more; a shorter list passes through whole.
            m_items = TQMusicMenuModel::songMenuModelsWithDict(items).mid(0, kPageSize);
            // Reloaded before itemsChanged(), so a listener finds the grid already told of the new
            // list.
            if (m_scrollView)
                m_scrollView->reloadData();
            emit itemsChanged();
        },
        [](const HTTPError &e) { qCDebug(cwSonglists) << "song lists of a category failed" << e.description; }, this);
}

// The label is not needed here; the id alone decides what is fetched.
void TQSongMenuController::cateChoose(qint64 categoryId, const QString &)
{
    request_categoryId(categoryId);
}

void TQSongMenuController::openTile(int index)
{
    // Checked against the current list, which a reply may have replaced with a shorter one.
    if (index < 0 || index >= m_items.size())
        return;
    // Each opened tile gets a page of its own, which has its model before it is handed to the skip
    // manager.
    auto page = std::make_shared<TQSongMenuDetailVC>();
    page->setMenuModel(m_items.at(index));
    TQInterfaceSkipManager::shared()->insertAboverVC(page);
}
