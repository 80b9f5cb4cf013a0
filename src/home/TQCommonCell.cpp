/*
 * Shows a list of column models as one line of tiles under a section header and opens a tile's
 * link on click. initUI creates the grid inside a clipping widget and hands it callbacks that read
 * the cell's list. setCommons replaces that list and reloads the grid, which fills its tiles
 * through setCommonModel. A notification makes the cell choose the tile size again and reload.
 */
#include "home/TQCommonCell.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/TQWindowMetrics.h"
#include "home/TQHomeLink.h"
#include "platform/ImageLoader.h"
#include "platform/NSNotificationCenter.h"

#include <QLabel>
#include <QUrl>

namespace {
// Depends on the window's size class at the time of the call, so a size already given to the grid
// has to be set again when that changes.
QSize tileSize()
{
    return TQWindowMetrics::isLargeWindow() ? QSize(356, 250) : QSize(204, 180);
}
} // namespace

TQCommonItem::TQCommonItem(QWidget *parent) : TQCollectionItem(parent)
{
    m_cover = new QLabel(this);
    m_cover->setScaledContents(true);
    m_name = TQTool::unBorderEditTextField(this);
    m_name->setFont(TQTool::FontSize(14));
    m_name->setTextColor(Qt::white);
    m_name->setTruncatesTail(true);
}

// Keeps the lowest 30 for the name: a tile 180 high has a cover of 150 and the name from 156 to
// 176.
void TQCommonItem::resizeEvent(QResizeEvent *event)
{
    TQCollectionItem::resizeEvent(event);
    m_cover->setGeometry(0, 0, width(), qMax(0, height() - 30));
    m_name->setGeometry(0, height() - 24, width(), 20);
}

void TQCommonItem::setCommonModel(const TQCommerColumnModelPtr &model)
{
    if (!model)
        return;
    ImageLoader::shared()->setImage(m_cover, QUrl(model->icon));
    // Set even when the model has no name, since a reused tile would otherwise keep the one of its
    // former entry.
    m_name->setStringValue(model->name.isNull() ? QStringLiteral("") : model->name);
}

TQCommonCell::TQCommonCell(const QRect &frame) : TQRecommendBaseCell(frame)
{
}

TQCommonCell::~TQCommonCell()
{
    // The observer's callback captures this cell, so it must not outlive it.
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

TQCommonCell *TQCommonCell::cellWithTableView(TQTableView *table)
{
    return TQRecommendBaseCell::cellWithTableView<TQCommonCell>(table, QStringLiteral("TQCommonCellIdentity"));
}

void TQCommonCell::initUI()
{
    TQRecommendBaseCell::initUI();
    m_clip = new QWidget(this);
    m_commonView = new TQCollectionGrid(m_clip);
    m_commonView->setObjectName(QStringLiteral("commonView"));
    m_commonView->setMinimumLineSpacing(24);
    m_commonView->setMinimumInteritemSpacing(24);
    m_commonView->setItemSize(tileSize());
    m_commonView->setBackgroundColor(QColor(40, 40, 40));
    // The callbacks look at m_commons when they run, so a new list needs only a reload, not
    // another registration.
    m_commonView->setItems<TQCommonItem>(
        QLatin1String(TQCommonItem::kIdentity), [this] { return int(m_commons.size()); },
        [this](TQCommonItem *tile, int i) { tile->setCommonModel(m_commons.at(i)); }, [this](int i) { clickTile(i); });
    m_clip->show();
    m_commonView->show();
    NSNotificationCenter::defaultCenter()->addObserver(this, QStringLiteral("InfoNotification"),
                                                       [this](const NSNotification &) { InfoNotificationAction(); });
}

void TQCommonCell::resizeEvent(QResizeEvent *event)
{
    TQRecommendBaseCell::resizeEvent(event);
    // A resize can come before initUI has made the clip and the grid.
    if (!m_clip)
        return;
    // Takes off 32 at the right, the header's 44 above and 36 below: a cell 300 high leaves a clip
    // of 220.
    m_clip->setGeometry(0, TQCollectionHeader::kHeight, qMax(0, width() - 32),
                        qMax(0, height() - TQCollectionHeader::kHeight - 36));
    // The grid keeps its tiles whole: the clip shows the first line, cut at the bottom.
    m_commonView->setGeometry(0, 0, m_clip->width(), m_commonView->itemSize().height());
}

void TQCommonCell::setCommons(const QList<TQCommerColumnModelPtr> &commons)
{
    m_commons = commons;
    // value(0) gives a null pointer for an empty list, which then gets the default title as an
    // untitled column does.
    const auto first = commons.value(0);
    m_sectionHeader->setTitleString(first && !first->title.isEmpty() ? first->title : QStringLiteral("通用栏目"));
    m_commonView->reloadData();
}

void TQCommonCell::InfoNotificationAction()
{
    m_commonView->setItemSize(tileSize());
    // A new tile size need not come with a resize of the cell, so the grid's height is set here
    // too.
    m_commonView->setGeometry(0, 0, m_clip->width(), m_commonView->itemSize().height());
    m_commonView->reloadData();
}

void TQCommonCell::clickTile(int index)
{
    // An index outside the list gives a null model and the click is ignored.
    const TQCommerColumnModelPtr t = m_commons.value(index);
    if (t)
        TQHomeLink::open(t->type, t->content, t->contentId, true);
}
