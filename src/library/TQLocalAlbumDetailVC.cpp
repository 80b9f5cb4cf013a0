#include "library/TQLocalAlbumDetailVC.h"

#include "db/TQLocalHiresDB.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "library/TQLocalAlbumSongCell.h"
#include "library/TQLocalRecordListModel.h"
#include "player/TQPlayListInstance.h"

#include <QListView>
#include <QVBoxLayout>

TQLocalAlbumDetailVC::TQLocalAlbumDetailVC() = default;

void TQLocalAlbumDetailVC::viewDidLoad()
{
    TQMainBaseController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TQLocalAlbumDetailVCView"));
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_detailTop = new TQLocalAlbumDetailTopView(view());
    m_detailTop->setDelegate(this);
    layout->addWidget(m_detailTop);
    m_albumDetailView = new QListView(view());
    m_model = new TQLocalRecordListModel(m_albumDetailView);
    m_albumDetailView->setModel(m_model);
    m_albumDetailView->setItemDelegate(new TQLocalAlbumSongCell(m_albumDetailView));
    m_albumDetailView->setUniformItemSizes(true);
    m_albumDetailView->setMouseTracking(true);
    m_albumDetailView->setFrameShape(QFrame::NoFrame);
    m_albumDetailView->setFocusPolicy(Qt::NoFocus);
    m_albumDetailView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_albumDetailView->setStyleSheet(QStringLiteral("QListView { background: rgb(40,40,40); border: none; }"));
    layout->addWidget(m_albumDetailView, 1);
    QObject::connect(m_albumDetailView, &QListView::clicked, this, [this](const QModelIndex &index) {
        m_albumDetailView->clearSelection();
        playFrom(index.row());
    });
    reload();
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
    m_localMusics = TQLocalHiresDB::GetAllLocalHiresCondition({{QStringLiteral("album"), album}});
    reload();
}

void TQLocalAlbumDetailVC::reload()
{
    if (!m_model)
        return;
    m_model->setRecords(m_localMusics);
    if (!m_localMusics.isEmpty())
        m_detailTop->setLocalMusicModel(m_localMusics.constFirst());
}

void TQLocalAlbumDetailVC::playFrom(int row)
{
    if (row < 0 || row >= m_localMusics.size())
        return;
    TQPlayListInstance::sharedInstance()->addSongs(m_localMusics, row, true);
}

void TQLocalAlbumDetailVC::TQLocalAlbumDetailTopViewPlayAll()
{
    playFrom(0);
}
