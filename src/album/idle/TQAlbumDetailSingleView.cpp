/*
 * Shows a track list on pooled row widgets: setSingleSongs creates rows only when a list is longer
 * than any before it, fills them from the front and hides the surplus. So m_rows can be longer
 * than m_singleSongs, and the song list decides what counts as a row.
 */
#include "album/idle/TQAlbumDetailSingleView.h"

#include "album/TQAlbumDetailSIngleItem.h"
#include "foundation/TQTool.h"

#include <QMouseEvent>
#include <QScrollArea>

TQAlbumDetailSingleView::TQAlbumDetailSingleView(QWidget *parent) : TQAlbumDetailBaseView(parent)
{
    m_scroll = TQTool::hiddenScrollerArea(this);
    m_musicList = new QWidget;
    m_scroll->setWidget(m_musicList);
}

TQAlbumDetailSIngleItem *TQAlbumDetailSingleView::rowAt(int index) const
{
    // Bounded by the songs, not the pool, so a hidden row left from a longer list isn't handed
    // out.
    return index >= 0 && index < rowCount() ? m_rows.at(index) : nullptr;
}

void TQAlbumDetailSingleView::setSingleSongs(const QList<TQMusicListModelPtr> &songs)
{
    m_singleSongs = songs;
    while (m_rows.size() < m_singleSongs.size())
        m_rows.append(new TQAlbumDetailSIngleItem(m_musicList));
    for (int i = 0; i < m_singleSongs.size(); ++i) {
        m_rows.at(i)->setMusicListModel(m_singleSongs.at(i));
        m_rows.at(i)->setIndex(i);
        m_rows.at(i)->setGeometry(0, i * 40, 900, 40);
        m_rows.at(i)->show();
    }
    for (qsizetype i = m_singleSongs.size(); i < m_rows.size(); ++i)
        m_rows.at(i)->hide();
    // Sets the scroll range: 3 tracks give 120, an empty list 0.
    m_musicList->resize(900, int(m_singleSongs.size()) * 40);
}

void TQAlbumDetailSingleView::mousePressEvent(QMouseEvent *event)
{
    hide();
    event->accept();
}

void TQAlbumDetailSingleView::resizeEvent(QResizeEvent *event)
{
    TQAlbumDetailBaseView::resizeEvent(event);
    m_scroll->setGeometry(rect());
}
