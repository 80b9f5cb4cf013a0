/*
 * Searches a category's albums and shows them as a grid of tiles. request_filterModels sends the
 * search, has the reply read on another thread, then replaces m_musicArray and reloads the grid;
 * gridFilter repeats the search for the same category with the bar's choices. The grid reads
 * m_musicArray through callbacks, so a change to the array must be followed by reloadData. A
 * search may run before the views are built, so the reply tests for them. A failed search is only
 * logged, and the grid keeps its albums.
 */
#include "catalogue/TQCategoryController.h"

#include "catalogue/CatalogueLog.h"
#include "catalogue/TQCateTopView.h"
#include "catalogue/TQFilterAndSortVC.h"
#include "catalogue/TQGridScrollView.h"
#include "controls/TQPageRoutes.h"
#include "foundation/TQOffMainThread.h"
#include "foundation/ViewConstraints.h"
#include "foundation/ViewLayer.h"
#include "home/TQAlbumItem.h"
#include "home/TQCollectionGrid.h"
#include "net/TQHttpTool.h"

#include <QDebug>
#include <QRegularExpression>

TQCategoryController::TQCategoryController() = default;

void TQCategoryController::viewDidLoad()
{
    TQMainBaseController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TQCategoryControllerView"));
    ViewLayer::setBackgroundColor(view(), QColor(40, 40, 40));
    m_topView = new TQCateTopView(view());
    ViewConstraints::pinFrame(m_topView, view(), [](const QRect &r) { return QRect(0, 0, r.width(), 78); });
    m_scrollView = new TQGridScrollView(view());
    ViewConstraints::pinFrame(m_scrollView, view(), [](const QRect &r) {
        // Starts below the 78 high header, with margins of 32 on the left and 17 on the right: a
        // page 1000 wide gives 951. Clamped so that a small page doesn't make a negative size.
        return QRect(32, 78, qMax(0, r.width() - 49), qMax(0, r.height() - 78));
    });
    m_grid = new TQCollectionGrid;
    m_grid->setObjectName(QStringLiteral("cateCollectionView"));
    m_grid->setMinimumLineSpacing(24);
    m_grid->setMinimumInteritemSpacing(10);
    m_grid->setItemSize(QSize(129, 210));
    m_grid->setBackgroundColor(QColor(40, 40, 40));
    // A result page holds hundreds of albums: views only for those in sight.
    m_grid->setMakesItemsInSight(true);
    // The count and the tiles are read from m_musicArray when the grid asks, so nothing is copied
    // here.
    m_grid->setItems<TQAlbumItem>(
        QString::fromLatin1(TQAlbumItem::kIdentity), [this] { return int(m_musicArray.size()); },
        [this](TQAlbumItem *tile, int i) { tile->setMusicDetailModel(m_musicArray.at(i)); },
        [this](int i) { clickTile(i); });
    m_scrollView->addPart(m_grid);
    m_filVC = TQFilterAndSortVC::OptionalFilter(true, true, this);
    m_filVC->setGridFilter([this](const QVariant &grade, const QVariant &bitrate, const QVariant &format,
                                  const QVariant &brandId,
                                  const QVariant &orderBy) { gridFilter(grade, bitrate, format, brandId, orderBy); });
    // Albums that came before the views existed had no grid to reload, so they are shown now.
    if (!m_musicArray.isEmpty())
        m_scrollView->reloadData();
}

void TQCategoryController::request_filterModels(qint64 pid, qint64 subId, qint64 grade, const QVariant &format,
                                                const QVariant &bitrate, const QVariant &brandId,
                                                const QVariant &orderBy, const std::optional<QString> &tagName)
{
    // Kept for gridFilter, which gets only the bar's values and must search the same category and
    // tag again.
    m_pid = pid;
    m_subId = subId;
    // A value the bar does not have goes out as "", never as null.
    auto given = [](const QVariant &v) {
        const TQServiceId id = TQServiceId::fromVariant(v);
        return id.isNone() ? TQServiceId(QStringLiteral("")) : id;
    };
    // Ties the reply to its search: if search 2 goes out while 1 is pending, reply 1 finds
    // m_serial at 2 and is dropped.
    const quint64 serial = ++m_serial;
    TQHttpTool::request_GetCategoryAlbumsPid(
        pid, subId, grade, given(format), given(bitrate), given(brandId), orderBy.toString(), 0, 500,
        [this, serial, tagName](const QJsonObject &reply) {
            auto stale = [this, serial] {
                if (serial == m_serial)
                    return false;
                emit staleReplyDropped(); // a later search was sent meanwhile
                return true;
            };
            // Tested before the reading, to spare that work for a reply nobody waits for.
            if (stale())
                return;
            // Hundreds of albums are read off the main thread.
            TQOffMainThread::run<QList<TQMusicDetailModelPtr>>(
                this,
                [list = reply.value(QStringLiteral("content")).toObject().value(QStringLiteral("list"))] {
                    // Runs off the main thread, so it uses its captured list and no member of the
                    // page.
                    return TQMusicDetailModel::musicDatailModelsWithDict(list);
                },
                [this, stale, tagName](const QList<TQMusicDetailModelPtr> &albums) {
                    // Tested again, since another search may have been sent while the albums were
                    // being read.
                    if (stale())
                        return;
                    m_musicArray = albums;
                    // The scroll view is null until viewDidLoad, which then does this reload
                    // itself.
                    if (m_scrollView)
                        m_scrollView->reloadData();
                    if (m_topView)
                        m_topView->setTagName(tagName);
                    emit albumsShown();
                });
        },
        [](const HTTPError &) { qCDebug(cwCatalogue) << "request_GetCategoryAlbumsPid fail"; }, this);
}

qint64 TQCategoryController::gradeValue(const QVariant &grade)
{
    // Texts are matched by hand because QVariant's own conversion gives 0 for a number with text
    // after it: "12abc" gives 12 here, "-3" gives -3 and "abc" gives 0.
    if (grade.typeId() == QMetaType::QString) {
        static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?\\d+)"));
        const auto m = leading.match(grade.toString());
        return m.hasMatch() ? m.captured(1).toLongLong() : 0;
    }
    // An invalid variant, as from an unset choice, converts to 0.
    return grade.toLongLong();
}

void TQCategoryController::gridFilter(const QVariant &grade, const QVariant &bitrate, const QVariant &format,
                                      const QVariant &brandId, const QVariant &orderBy)
{
    // The bar passes bitrate before format while the search takes format first, so the two change
    // places here. No tag name goes along, which leaves the header's text alone.
    request_filterModels(m_pid, m_subId, gradeValue(grade), format, bitrate, brandId, orderBy, std::nullopt);
}

void TQCategoryController::clickTile(int index)
{
    // Done before the range test, so a click that opens nothing leaves no tile selected either.
    m_grid->deselectAll();
    if (index < 0 || index >= m_musicArray.size())
        return;
    TQPageRoutes::openAlbum(m_musicArray.at(index)->musicId);
}
