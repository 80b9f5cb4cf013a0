/*
 * Shows one album as a header and a list of track rows inside a single scroll area, fills it from
 * a database read and hands the track list to the player. open() makes a page, gives it the album
 * name and passes it to the page manager; setAlbum() starts the read, whose answer ends in
 * reload(). The tracks may arrive before or after the view is built, so viewDidLoad() and the
 * answer both call reload().
 */
#include "library/TQLocalAlbumDetailVC.h"

#include "db/TQDBHelper.h"
#include "db/TQLocalHiresDB.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "home/TQCollectionGrid.h"
#include "home/TQSingleSongItem.h"
#include "player/TQPlayListInstance.h"

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>

TQLocalAlbumDetailVC::TQLocalAlbumDetailVC() = default;

void TQLocalAlbumDetailVC::viewDidLoad()
{
    TQMainBaseController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TQLocalAlbumDetailVCView"));
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    // The header scrolls with the rows, as the list's section header.
    m_scroll = TQTool::hiddenScrollerArea(view());
    // The scroll area takes ownership of this widget in setWidget(), and the header and grid go
    // with it as its children.
    auto *content = new QWidget;
    m_detailTop = new TQLocalAlbumDetailTopView(content);
    m_detailTop->setDelegate(this);
    m_albumDetailView = new TQCollectionGrid(content);
    m_albumDetailView->setMinimumLineSpacing(0);
    m_albumDetailView->setMinimumInteritemSpacing(0);
    m_albumDetailView->setItemSize(QSize(900, 60));
    m_albumDetailView->setBackgroundColor(QColor(40, 40, 40));
    // An album of any length: rows exist only while they are in sight.
    m_albumDetailView->setMakesItemsInSight(true);
    // A row shows its track number in place of a cover; a click plays the album from that row.
    m_albumDetailView->setItems<TQSingleSongItem>(
        QLatin1String(TQSingleSongItem::kIdentity), [this] { return int(m_localMusics.size()); },
        [this](TQSingleSongItem *row, int i) {
            // Rows are looked up by index in the current list, so replacing m_localMusics must be
            // followed by reload().
            row->setLocalMusicModel(m_localMusics.at(i));
            row->setIsNo(true);
        },
        [this](int i) { playFrom(i); });
    m_scroll->setWidget(content);
    layout->addWidget(m_scroll);
    // Installed after the header and the grid exist, since layoutList() uses both.
    m_scroll->viewport()->installEventFilter(this);
    reload();
}

bool TQLocalAlbumDetailVC::eventFilter(QObject *watched, QEvent *event)
{
    if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        layoutList();
    return TQMainBaseController::eventFilter(watched, event);
}

void TQLocalAlbumDetailVC::layoutList()
{
    // The order matters: the grid gets its width, reloads, and only then reports the extent that
    // becomes its height. An extent of 720 gives a content height of 250 + 720 = 970; an extent of
    // 0 is raised to 1, giving 251.
    const int w = m_scroll->viewport()->width();
    m_detailTop->setGeometry(0, 0, w, TQLocalAlbumDetailTopView::kHeight);
    m_albumDetailView->resize(w, m_albumDetailView->height());
    m_albumDetailView->reloadData();
    const int rows = qMax(m_albumDetailView->contentExtent(), 1);
    m_albumDetailView->setGeometry(0, TQLocalAlbumDetailTopView::kHeight, w, rows);
    m_scroll->widget()->resize(w, TQLocalAlbumDetailTopView::kHeight + rows);
}

void TQLocalAlbumDetailVC::open(const QString &album)
{
    auto page = std::make_shared<TQLocalAlbumDetailVC>();
    page->setAlbum(album);
    TQInterfaceSkipManager::shared()->insertAboverVC(page);
}

void TQLocalAlbumDetailVC::setAlbum(const QString &album)
{
    m_album = album;
    // Read on the database's thread; the rows show once they are there.
    TQDBHelper::answer(
        this,
        [album] {
            return TQLocalHiresDB::GetAllLocalHiresCondition({{QStringLiteral("album"), album}});
        },
        [this, album](const QList<TQLocalMusicModelPtr> &tracks) {
            if (album != m_album)
                return; // another album was asked for since
            m_localMusics = tracks;
            reload();
        });
}

void TQLocalAlbumDetailVC::reload()
{
    // Before viewDidLoad() there is nothing to fill; the tracks wait in m_localMusics.
    if (!m_albumDetailView)
        return;
    layoutList();
    if (!m_localMusics.isEmpty())
        m_detailTop->setLocalMusicModel(m_localMusics.constFirst());
}

void TQLocalAlbumDetailVC::playFrom(int row)
{
    // Also covers play all while the list is empty: row 0 is not below a size of 0, so the queue
    // is left alone.
    if (row < 0 || row >= m_localMusics.size())
        return;
    TQPlayListInstance::sharedInstance()->addSongs(m_localMusics, row, true);
}

void TQLocalAlbumDetailVC::TQLocalAlbumDetailTopViewPlayAll()
{
    playFrom(0);
}
