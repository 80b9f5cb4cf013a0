/*
 * Connects the artist grid to its model and delegate, and turns a click into a row, the row into
 * the model's record and the record into an artist page handed to the page manager.
 */
#include "library/TQLocalArtistView.h"

#include "foundation/TQInterfaceSkipManager.h"
#include "library/TQArtistDetailVC.h"
#include "library/TQLocalArtistItem.h"
#include "library/TQLocalArtistsModel.h"
#include "library/TQLocalGridView.h"

#include <QVBoxLayout>

TQLocalArtistView::TQLocalArtistView(QWidget *parent) : TQBaseView(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 0, 0, 0);
    m_artistView = new TQLocalGridView(false, this);
    m_model = new TQLocalArtistsModel(this);
    m_artistView->setModel(m_model);
    // Parented to the grid, which does not own its delegate otherwise.
    m_artistView->setItemDelegate(new TQLocalArtistItem(m_artistView));
    layout->addWidget(m_artistView);
    connect(m_artistView, &QListView::clicked, this, [this](const QModelIndex &index) {
        m_artistView->clearSelection();
        openArtistAt(index.row());
    });
}

void TQLocalArtistView::setArtistGroups(const QList<QList<TQLocalMusicModelPtr>> &groups)
{
    m_model->setArtistGroups(groups);
}

const QList<QList<TQLocalMusicModelPtr>> &TQLocalArtistView::artistGroups() const
{
    return m_model->artistGroups();
}

void TQLocalArtistView::openArtistAt(int row)
{
    const TQLocalMusicModelPtr record = m_model->recordAt(row);
    if (!record)
        return;
    auto page = std::make_shared<TQArtistDetailVC>();
    // The record is set before the page is handed over, so the page has its artist by the time the
    // manager gets it.
    page->setLocalMusicModel(record);
    TQInterfaceSkipManager::shared()->insertAboverVC(page);
}
