/*
 * Loads the category tree and shows it as a scrolling column of rows, one per category model.
 * Loading the view builds the grid, subscribes to window size changes and then sends the request;
 * the reply replaces the models and rebuilds the rows. A size change takes the same rebuild path,
 * after first laying the models' groups out again. Row cells are kept in a pool between rebuilds,
 * and a second list records which of them are in use.
 */
#include "catalogue/TQCategoryGridVC.h"

#include "catalogue/CatalogueLog.h"
#include "catalogue/TQGridScrollView.h"
#include "foundation/TQWindowMetrics.h"
#include "foundation/ViewConstraints.h"
#include "foundation/ViewLayer.h"
#include "net/TQHttpTool.h"
#include "platform/NSNotificationCenter.h"

#include <QDebug>

TQCategoryGridVC::TQCategoryGridVC() = default;

void TQCategoryGridVC::viewDidLoad()
{
    TQViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TQCategoryGridVCView"));
    m_categoryModels.clear();
    setUI();
    // Rows are laid out for the window's width; a resize lays them out again so no tag is cut.
    NSNotificationCenter::defaultCenter()->addObserver(this, QStringLiteral("InfoNotification"),
                                                       [this](const NSNotification &) { InfoNotificationAction(); });
    requestData();
}

void TQCategoryGridVC::setUI()
{
    ViewLayer::setBackgroundColor(view(), QColor(40, 40, 40));
    m_gridView = new TQGridScrollView(view());
    m_gridView->setObjectName(QStringLiteral("gridView"));
    // Keeps 32 pixels free on both sides: a 1000 wide view gives a 936 wide grid, and a view
    // narrower than 64 gives width 0 instead of a negative one.
    ViewConstraints::pinFrame(m_gridView, view(),
                              [](const QRect &r) { return QRect(32, 0, qMax(0, r.width() - 64), r.height()); });
}

void TQCategoryGridVC::requestData()
{
    // On failure the rows already shown stay and categoriesShown is not emitted.
    TQHttpTool::request_AllCategoriesSuccess(
        [this](const QJsonObject &reply) {
            m_categoryModels = TQCategoryModel::categoryModelsWithDict(
                reply.value(QStringLiteral("content")).toObject().value(QStringLiteral("list")));
            reloadData();
            emit categoriesShown();
        },
        [](const HTTPError &) { qCDebug(cwCatalogue) << "request_AllCategoriesSuccess fail"; }, this);
}

// Returns the first pooled cell that is not in m_visibleRows, or a new one when every cell is
// taken. The caller must append the result to m_visibleRows before asking again, or it gets the
// same cell twice. With 3 cells pooled and 5 categories, three are reused and two are made.
TQCategoryCell *TQCategoryGridVC::cellWithTableView()
{
    for (TQCategoryCell *cell : std::as_const(m_cells))
        if (!m_visibleRows.contains(cell))
            return cell;
    auto *cell = new TQCategoryCell;
    cell->setObjectName(QString::fromLatin1(TQCategoryCell::kIdentity));
    m_cells.append(cell);
    return cell;
}

void TQCategoryGridVC::reloadData()
{
    m_gridView->clearParts();
    // Emptying this list is what frees the pooled cells for reuse.
    m_visibleRows.clear();
    for (const auto &category : std::as_const(m_categoryModels)) {
        TQCategoryCell *cell = cellWithTableView();
        m_visibleRows.append(cell);
        cell->resize(m_gridView->viewport()->width(), int(category->categoryCellH));
        cell->setCategoryModel(category);
        m_gridView->addPart(cell, int(category->categoryCellH));
    }
}

void TQCategoryGridVC::InfoNotificationAction()
{
    const double limit = TQCategorySubListModel::tagLimit(TQWindowMetrics::mainWindowWidth());
    // Must come before reloadData, which reads the row heights from the models.
    for (const auto &category : std::as_const(m_categoryModels))
        category->layoutGroups(limit);
    reloadData();
}
