/*
 * Builds one header and one tag grid per category group when the view loads, then stacks them from
 * top to bottom in reloadData(), which runs again on each resize of the view. The position in
 * m_menus is the key throughout: headers, grids and the grids' callbacks use the same section
 * number. Picks leave through the one callback, and without a callback they do nothing.
 */
#include "songlists/TQSongMenuCateVC.h"

#include "controls/TQButton.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "home/TQCollectionGrid.h"
#include "songlists/TQSongMenuTagItem.h"
#include "songlists/TQSongMenuTagSectionView.h"

#include <QEvent>
#include <QScrollArea>

namespace {
constexpr int kCateMargin = 32;
constexpr int kCateHeaderHeight = 40;
} // namespace

TQSongMenuCateVC::TQSongMenuCateVC() = default;

std::shared_ptr<TQSongMenuCateVC> TQSongMenuCateVC::SongMenus(const QList<TQSongParentCateModelPtr> &menus,
                                                              PopCallBack popCallBack)
{
    auto vc = std::make_shared<TQSongMenuCateVC>();
    // Has to come before the view loads, because viewDidLoad() creates the sections once from this
    // list and setMenus() adds none later.
    vc->setMenus(menus);
    vc->setCallback(std::move(popCallBack));
    return vc;
}

void TQSongMenuCateVC::viewDidLoad()
{
    TQViewController::viewDidLoad();
    QWidget *root = view();
    root->setObjectName(QStringLiteral("TQSongMenuCateVCView"));
    ViewLayer::setBackgroundColor(root, QColor(40, 40, 40));
    m_allButton = TQButton::buttonWithTitle(
        QStringLiteral("全部歌单"), this, [this](TQButton *) { allSongMenus(); }, false,
        Qt::AlignLeft | Qt::AlignVCenter, QColor(171, 171, 171), TQTool::FontSize(18), true);
    m_allButton->setParent(root);
    m_allButton->setObjectName(QStringLiteral("allSongMenus"));
    m_scroll = TQTool::hiddenScrollerArea(root);
    m_content = new QWidget;
    ViewLayer::setBackgroundColor(m_content, QColor(40, 40, 40));
    m_scroll->setWidget(m_content);

    for (int s = 0; s < m_menus.size(); ++s) {
        auto *header = new TQSongMenuTagSectionView(QRect(0, 0, 539, kCateHeaderHeight), m_content);
        if (const auto &group = m_menus.at(s))
            header->wholeTagName()->setStringValue(group->name);
        // Added for a null group too, with its title left unset and its grid empty, so that
        // headers, grids and m_menus keep matching positions.
        m_headers << header;
        auto *grid = new TQCollectionGrid(m_content);
        grid->setItemSize(QSize(60, 40));
        grid->setMinimumLineSpacing(0);
        grid->setMinimumInteritemSpacing(0);
        grid->setBackgroundColor(QColor(40, 40, 40));
        // The popover closes on a pick, so the selection need not be cleared.
        grid->setItems<TQSongMenuTagItem>(
            QLatin1String(TQSongMenuTagItem::kIdentity), [this, s] { return int(tagsOf(s).size()); },
            [this, s](TQSongMenuTagItem *item, int i) { item->setSongMoteModel(tagsOf(s).at(i)); },
            [this, s](int i) { selectTag(s, i); }, true);
        m_grids << grid;
    }
    // Installed after the sections are built; the direct call below does the first layout without
    // waiting for a resize.
    root->installEventFilter(this);
    reloadData();
}

bool TQSongMenuCateVC::eventFilter(QObject *watched, QEvent *event)
{
    // The filter only watches: the resize is passed on and still reaches the view unless the base
    // class stops it.
    if (watched == view() && event->type() == QEvent::Resize)
        reloadData();
    return TQViewController::eventFilter(watched, event);
}

void TQSongMenuCateVC::reloadData()
{
    // The method is public, and before viewDidLoad() there is nothing to lay out.
    if (!m_scroll)
        return;
    QWidget *root = view();
    const int w = root->width(), h = root->height();
    m_allButton->setGeometry(kCateMargin, kCateMargin, w, 30);
    // A margin of 32 on each side and 30 for the button: a view of 603 by 500 leaves the scroll
    // area 539 by 406.
    m_scroll->setGeometry(kCateMargin, kCateMargin + 30, qMax(0, w - 2 * kCateMargin),
                          qMax(0, h - kCateMargin - 30 - kCateMargin));
    // The viewport takes its size only once the scroll area is shown; on the first layout
    // (popover not yet on screen) it still has its default width, so take it from the area.
    const int inner = m_scroll->maximumViewportSize().width();
    // The running top edge. With a first grid 80 high, its header is at 0, the grid at 40 and the
    // next header at 120.
    int y = 0;
    for (int s = 0; s < m_grids.size(); ++s) {
        m_headers.at(s)->setGeometry(0, y, inner, kCateHeaderHeight);
        y += kCateHeaderHeight;
        TQCollectionGrid *grid = m_grids.at(s);
        // The new width and the reload come before contentExtent() is read, so the height is
        // measured for the current width and tags. Only then does the grid get its final height.
        grid->resize(inner, grid->height());
        grid->reloadData();
        // A group without tags takes no height, and the next header follows directly under its
        // own.
        const int extent = grid->itemCount() ? grid->contentExtent() : 0;
        grid->setGeometry(0, y, inner, extent);
        y += extent;
    }
    // Without groups y stays 0; the content is still given a height of 1.
    m_content->resize(inner, qMax(y, 1));
}

QList<TQSongCateModelPtr> TQSongMenuCateVC::tagsOf(int section) const
{
    // A bad section, a null group and a group without a category list all give an empty list, so
    // callers need no checks of their own.
    if (section < 0 || section >= m_menus.size() || !m_menus.at(section))
        return {};
    return m_menus.at(section)->cateSubModels.value_or(QList<TQSongCateModelPtr>{});
}

void TQSongMenuCateVC::allSongMenus()
{
    // Reports category id 0, the id TQSongMenuController also uses for its first request.
    if (m_callback)
        m_callback(0, QStringLiteral("全部歌单"));
}

void TQSongMenuCateVC::selectTag(int section, int index)
{
    const auto tags = tagsOf(section);
    if (index < 0 || index >= tags.size() || !tags.at(index) || !m_callback)
        return;
    // The group is not null here: tagsOf() would have returned an empty list and the check above
    // would have left.
    const QString group = m_menus.at(section)->name;
    // The label joins both names: group "A" and tag "B" give "A - B".
    m_callback(tags.at(index)->categoryId, QStringLiteral("%1 - %2").arg(group, tags.at(index)->name));
}

void TQSongMenuCateVC::cateChoose(qint64 categoryId, const QString &tagName)
{
    if (m_callback)
        m_callback(categoryId, tagName);
}
