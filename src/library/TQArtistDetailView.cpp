#include "library/TQArtistDetailView.h"

#include "db/TQLocalHiresDB.h"
#include "library/TQLocalAlbumDetailVC.h"
#include "library/TQLocalAlbumItem.h"
#include "library/TQLocalGridView.h"
#include "library/TQLocalRecordListModel.h"
#include "player/TQPlayListInstance.h"

#include <QHash>
#include <QVBoxLayout>

TQArtistDetailView::TQArtistDetailView(QWidget *parent) : TQBaseView(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 0, 17, 0);
    layout->setSpacing(0);
    m_detailTop = new TQArtistDetailTopView(this);
    m_detailTop->setDelegate(this);
    layout->addWidget(m_detailTop);
    m_artistDetail = new TQLocalGridView(true, this);
    m_model = new TQLocalRecordListModel(this);
    m_artistDetail->setModel(m_model);
    m_artistDetail->setItemDelegate(new TQLocalAlbumItem(m_artistDetail));
    m_artistDetail->setSpacing(6);
    layout->addWidget(m_artistDetail, 1);
    connect(m_artistDetail, &QListView::clicked, this, [this](const QModelIndex &index) { openAlbumAt(index.row()); });
}

const QList<TQLocalMusicModelPtr> &TQArtistDetailView::albums() const
{
    return m_model->records();
}

void TQArtistDetailView::setLocalMusicModel(const TQLocalMusicModelPtr &model)
{
    m_searchMode = false;
    if (!model)
        return;
    const QList<TQLocalMusicModelPtr> tracks =
        TQLocalHiresDB::GetAllLocalHiresCondition({{QStringLiteral("artist"), model->artist}});
    // One tile per album, in the order the albums first appear in track order.
    QStringList order;
    QHash<QString, QList<TQLocalMusicModelPtr>> byAlbum;
    for (const TQLocalMusicModelPtr &t : tracks) {
        if (!byAlbum.contains(t->album))
            order.append(t->album);
        byAlbum[t->album].append(t);
    }
    QList<TQLocalMusicModelPtr> albums;
    m_localMusics.clear();
    for (const QString &album : order) {
        albums.append(byAlbum.value(album).constFirst());
        m_localMusics.append(byAlbum.value(album));
    }
    m_model->setRecords(albums);
    if (!tracks.isEmpty())
        m_detailTop->setMusicModel(tracks.constFirst());
}

void TQArtistDetailView::openAlbumAt(int row)
{
    const TQLocalMusicModelPtr record = m_model->recordAt(row);
    if (!record)
        return;
    TQLocalAlbumDetailVC::open(record->album);
}

void TQArtistDetailView::TQArtistDetailTopViewPlayAll()
{
    if (m_searchMode || m_localMusics.isEmpty())
        return;
    TQPlayListInstance::sharedInstance()->addSongs(m_localMusics, 0, true);
}
