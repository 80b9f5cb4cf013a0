/*
 * Joins the outline view, the flat songs model and the row delegate into the songs tab. Clicks
 * travel from the delegate's signals to playTrack or toggleAlbum, which ask the model what the row
 * is before acting. setList leaves every album closed; viewDidAppear then opens them, so it has to
 * run after the list is set for the tracks to show.
 */
#include "library/TQLocalSingleView.h"

#include "controls/TQOutlineView.h"
#include "library/TQLocalCoverLoader.h"
#include "library/TQLocalSingleCell.h"
#include "library/TQLocalSongsModel.h"
#include "player/TQPlayListInstance.h"

#include <QHeaderView>
#include <QVBoxLayout>

TQLocalSingleView::TQLocalSingleView(QWidget *parent) : TQBaseView(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 0, 0, 0);
    m_outlineV = new TQOutlineView(this);
    m_model = new TQLocalSongsModel(this);
    m_outlineV->setModel(m_model);
    // The outline must be the parent: the delegate casts its parent() to TQOutlineView to get the
    // arrow icons.
    auto *cell = new TQLocalSingleCell(m_outlineV);
    m_outlineV->setItemDelegate(cell);
    // The model is one flat list of rows of one height: the view opens nothing itself and lays
    // out a library of any size at once.
    m_outlineV->setUniformRowHeights(true);
    m_outlineV->setRootIsDecorated(false);
    // Opening and closing is done by the model adding and removing rows, so the view's own
    // expansion is switched off.
    m_outlineV->setItemsExpandable(false);
    m_outlineV->setHeaderHidden(true);
    m_outlineV->setSelectionMode(QAbstractItemView::NoSelection);
    m_outlineV->setFocusPolicy(Qt::NoFocus);
    m_outlineV->setMouseTracking(true);
    m_outlineV->setFrameShape(QFrame::NoFrame);
    m_outlineV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_outlineV->setExpandsOnDoubleClick(false);
    m_outlineV->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The scroller stays out of sight; the wheel still scrolls.
    m_outlineV->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_outlineV->setStyleSheet(QStringLiteral("QTreeView { background: rgb(40,40,40); border: none; }"));
    layout->addWidget(m_outlineV);
    // Covers come one by one as they are read.
    connect(TQLocalCoverLoader::shared(), &TQLocalCoverLoader::coverLoaded, m_outlineV->viewport(),
            qOverload<>(&QWidget::update));
    connect(cell, &TQLocalSingleCell::playClicked, this, &TQLocalSingleView::playTrack);
    connect(cell, &TQLocalSingleCell::disclosureClicked, this, &TQLocalSingleView::toggleAlbum);
}

void TQLocalSingleView::setList(const QList<TQLocalAlbumModelPtr> &list)
{
    m_model->setList(list);
}

const QList<TQLocalAlbumModelPtr> &TQLocalSingleView::list() const
{
    return m_model->list();
}

void TQLocalSingleView::viewDidAppear()
{
    // Also reopens albums the user closed by hand.
    m_model->expandAll();
}

void TQLocalSingleView::toggleAlbum(const QModelIndex &index)
{
    // albumOfRow accepts track rows as well, so without this check a track's index would toggle
    // the album it belongs to.
    if (!m_model->albumAt(index))
        return;
    const int album = m_model->albumOfRow(index.row());
    m_model->setExpanded(album, !m_model->isExpanded(album));
}

void TQLocalSingleView::playTrack(const QModelIndex &index)
{
    // Null for an album row or an invalid index, in which case the queue is left alone.
    const TQLocalMusicModelPtr track = m_model->trackAt(index);
    if (track)
        TQPlayListInstance::sharedInstance()->addSongs({track}, 0, true);
}
