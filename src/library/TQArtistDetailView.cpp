#include "library/TQArtistDetailView.h"

#include "db/TQDBHelper.h"
#include "db/TQLocalHiresDB.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "library/TQLocalAlbumDetailVC.h"
#include "library/TQLocalAlbumItem.h"
#include "library/TQLocalGridView.h"
#include "library/TQLocalRecordListModel.h"
#include "player/TQPlayListInstance.h"

#include <QEvent>
#include <QHash>
#include <QScrollArea>
#include <QVBoxLayout>

TQArtistDetailView::TQArtistDetailView(QWidget *parent) : TQBaseView(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 0, 17, 0);
    // The header is the grid's section header: it scrolls away with the tiles.
    m_scroll = TQTool::hiddenScrollerArea(this);
    auto *content = new QWidget;
    m_detailTop = new TQArtistDetailTopView(content);
    m_detailTop->setDelegate(this);
    m_artistDetail = new TQLocalGridView(true, content);
    m_model = new TQLocalRecordListModel(this);
    m_artistDetail->setModel(m_model);
    m_artistDetail->setItemDelegate(new TQLocalAlbumItem(m_artistDetail, kItemSize));
    // The flow layout's own spacing: 10 between tiles and between lines, no inset.
    m_artistDetail->setFlowLayout(kItemSize, 10, 10, 0);
    m_scroll->setWidget(content);
    layout->addWidget(m_scroll);
    m_scroll->viewport()->installEventFilter(this);
    connect(m_artistDetail, &QListView::clicked, this, [this](const QModelIndex &index) { openAlbumAt(index.row()); });
}

bool TQArtistDetailView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        layoutContent();
    return TQBaseView::eventFilter(watched, event);
}

void TQArtistDetailView::layoutContent()
{
    const int w = m_scroll->viewport()->width();
    m_detailTop->setGeometry(0, 0, w, TQArtistDetailTopView::kHeight);
    m_artistDetail->resize(w, qMax(m_artistDetail->height(), 1));
    const int tiles = m_artistDetail->contentHeight();
    m_artistDetail->setGeometry(0, TQArtistDetailTopView::kHeight, w, qMax(tiles, 1));
    m_scroll->widget()->resize(w, TQArtistDetailTopView::kHeight + tiles);
}

const QList<TQLocalMusicModelPtr> &TQArtistDetailView::albums() const
{
    return m_model->records();
}

namespace {
// The artist's tracks album by album, and one record per album (its first track).
struct ArtistTracks
{
    QList<TQLocalMusicModelPtr> albums;
    QList<TQLocalMusicModelPtr> tracks;
    TQLocalMusicModelPtr first; // in track order, for the header
};

ArtistTracks readArtist(const QString &artist)
{
    ArtistTracks out;
    const QList<TQLocalMusicModelPtr> tracks = TQLocalHiresDB::GetAllLocalHiresCondition(
        {{QStringLiteral("artist"), artist}});
    // One tile per album, in the order the albums first appear in track order.
    QStringList order;
    QHash<QString, QList<TQLocalMusicModelPtr>> byAlbum;
    for (const TQLocalMusicModelPtr &t : tracks) {
        auto it = byAlbum.find(t->album);
        if (it == byAlbum.end()) {
            order.append(t->album);
            it = byAlbum.insert(t->album, {});
        }
        it->append(t);
    }
    for (const QString &album : order) {
        const QList<TQLocalMusicModelPtr> &of = byAlbum[album];
        out.albums.append(of.constFirst());
        out.tracks.append(of);
    }
    out.first = tracks.value(0);
    return out;
}
} // namespace

void TQArtistDetailView::setLocalMusicModel(const TQLocalMusicModelPtr &model)
{
    m_searchMode = false;
    if (!model)
        return;
    // Read and grouped on the database's thread: an artist may have thousands of tracks. The
    // tiles show once they are there.
    const QString artist = model->artist;
    m_artist = artist;
    TQDBHelper::answer(
        this, [artist] { return readArtist(artist); },
        [this, artist](ArtistTracks read) {
            if (artist != m_artist)
                return; // another artist was asked for since
            m_localMusics = std::move(read.tracks);
            m_model->setRecords(read.albums);
            layoutContent();
            if (read.first)
                m_detailTop->setMusicModel(read.first);
        });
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
