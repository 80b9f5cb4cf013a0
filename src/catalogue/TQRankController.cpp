/*
 * Loads the charts of one period and shows them as a grid of cards. viewDidLoad() builds the page
 * and asks for "D"; after that the period bar drives requestData() through switchFilter(). The
 * grid reads its count and cards straight from m_items, so a change to that list is followed by a
 * reload. A serial number ties a reply to its request, and a reply that is no longer the latest is
 * dropped.
 */
#include "catalogue/TQRankController.h"

#include "catalogue/CatalogueLog.h"
#include "catalogue/TQGridScrollView.h"
#include "catalogue/TQRankDetailVC.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQOffMainThread.h"
#include "foundation/TQTool.h"
#include "foundation/TQWindowMetrics.h"
#include "foundation/ViewConstraints.h"
#include "foundation/ViewLayer.h"
#include "home/TQCollectionGrid.h"
#include "net/TQHttpTool.h"
#include "platform/NSNotificationCenter.h"

#include <QDebug>

TQRankController::TQRankController() = default;

QSize TQRankController::itemSize()
{
    return TQWindowMetrics::isLargeWindow() ? QSize(482, 650) : QSize(280, 375);
}

void TQRankController::viewDidLoad()
{
    TQMainBaseController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TQRankControllerView"));
    ViewLayer::setBackgroundColor(view(), QColor(40, 40, 40));
    NSNotificationCenter::defaultCenter()->addObserver(this, QStringLiteral("InfoNotification"),
                                                       [this](const NSNotification &) { InfoNotificationAction(); });
    // The grid has to exist before the first request, which empties and reloads it.
    setUI();
    requestData(QStringLiteral("D"));
}

void TQRankController::setUI()
{
    QWidget *bar = TQTool::splitLine(view());
    bar->setObjectName(QStringLiteral("rankHeader"));
    ViewConstraints::pinFrame(bar, view(), [](const QRect &r) { return QRect(0, 0, r.width(), 95); });
    TQBaseTextField *title = TQTool::unBorderEditTextField(bar);
    title->setStringValue(QStringLiteral("单曲热播榜"));
    title->setFont(TQTool::FontSize(24));
    title->setTextColor(Qt::white);
    title->setGeometry(32, (95 - 30) / 2, 150, 30);
    m_periodBar = TQFilterAlbumView::FilterAlbumView(
        {QStringLiteral("日榜单"), QStringLiteral("周榜单"), QStringLiteral("月榜单")});
    m_periodBar->setParent(bar);
    m_periodBar->setDelegate(this);
    // QRect::right() is one less than the true edge, hence the + 1: the title ends at 182 and the
    // bar starts at 222.
    m_periodBar->setGeometry(title->geometry().right() + 1 + 40, (95 - 40) / 2, 300, 40);

    m_scroll = new TQGridScrollView(view());
    ViewConstraints::pinFrame(m_scroll, view(), [](const QRect &r) {
        // The left offset of 22 and the grid's own margin of 10 put the cards at 32, in line with
        // the title.
        return QRect(22, 95, qMax(0, r.width() - 29), qMax(0, r.height() - 95));
    });
    m_musicSheet = new TQCollectionGrid;
    m_musicSheet->setObjectName(QStringLiteral("musicSheet"));
    m_musicSheet->setMinimumInteritemSpacing(10);
    m_musicSheet->setMinimumLineSpacing(24);
    m_musicSheet->setItemSize(itemSize());
    m_musicSheet->setBackgroundColor(QColor(40, 40, 40));
    m_musicSheet->setMakesItemsInSight(true);
    m_musicSheet->setItems<TQRankItem>(
        QString::fromLatin1(TQRankItem::kIdentity), [this] { return int(m_items.size()); },
        [this](TQRankItem *card, int i) {
            card->setDelegate(this);
            card->setRankModel(m_items.at(i));
            card->setIndexPath(i);
            card->setType(m_type);
        },
        [this](int i) { selectRankItem(i); });
    m_scroll->addPart(m_musicSheet, 0, QMargins(10, 10, 10, 0));
}

// A failed request is only logged; the grid then stays empty, as the former charts are already
// gone.
void TQRankController::requestData(const QString &type)
{
    // The cards of the period asked before go at once: they no longer match `items`.
    m_items.clear();
    m_type = type;
    if (m_scroll)
        m_scroll->reloadData();
    // The callbacks hold their own copy of the number. If "D" went out as 1 and "W" as 2, the
    // reply to "D" finds 1 against 2 and is dropped.
    const quint64 serial = ++m_serial;
    TQHttpTool::request_RankType(
        type,
        [this, serial](const QJsonObject &reply) {
            auto stale = [this, serial] {
                if (serial == m_serial)
                    return false;
                emit staleReplyDropped(); // a later period was asked for meanwhile
                return true;
            };
            if (stale())
                return;
            // Read off the main thread, each chart with its first tracks.
            TQOffMainThread::run<QList<TQRankModelPtr>>(
                this,
                [items = reply.value(QStringLiteral("content")).toObject().value(QStringLiteral("items"))] {
                    return TQRankModel::rankModelsWithDict(items);
                },
                [this, stale](const QList<TQRankModelPtr> &charts) {
                    // Checked a second time because the user may have switched period while the
                    // charts were being read.
                    if (stale())
                        return;
                    m_items = charts;
                    if (m_scroll)
                        m_scroll->reloadData();
                    emit chartsShown();
                });
        },
        [](const HTTPError &) { qCDebug(cwCatalogue) << "request_RankType fail"; }, this);
}

void TQRankController::switchFilter(qint64 index)
{
    // The order matches the titles given to the period bar in setUI(): index 1 is the weekly chart
    // and asks for "W". Other indexes are ignored.
    static const char *const periods[] = {"D", "W", "M"};
    if (index >= 0 && index < 3)
        requestData(QLatin1String(periods[index]));
}

void TQRankController::selectRankItem(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    auto page = std::make_shared<TQRankDetailVC>();
    // The type goes in before the model, because setRankModel() sends its requests at once and
    // reads the type for them.
    page->setType(m_type);
    page->setRankModel(m_items.at(index));
    TQInterfaceSkipManager::shared()->insertAboverVC(page);
}

void TQRankController::InfoNotificationAction()
{
    // The notification can arrive before the page is built. setUI() creates m_scroll ahead of
    // m_musicSheet, so testing the grid covers both.
    if (!m_musicSheet)
        return;
    m_musicSheet->setItemSize(itemSize());
    m_scroll->reloadData();
}
