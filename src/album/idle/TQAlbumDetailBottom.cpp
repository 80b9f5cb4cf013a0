/*
 * Passes album data on to panels that were made elsewhere and raises the one whose tab is chosen.
 * The tab order comes from setViews() and the typed panels from setPanels(); neither fills the
 * other. Data is handed straight through and not kept, so the panels must be set before the album
 * and the comments.
 */
#include "album/idle/TQAlbumDetailBottom.h"

#include "album/idle/TQAlbumDetailCommentView.h"
#include "album/idle/TQAlbumDetailOtherView.h"
#include "album/idle/TQAlbumDetailSingleView.h"
#include "player/nowplaying/TQAlbumDetailIntroView.h"

// The constructor is private, so this is the way to make one. The result has no parent, and the
// caller must give it one or delete it.
TQAlbumDetailBottom *TQAlbumDetailBottom::AlbumDetailBottom(const QStringList &columns)
{
    auto *bottom = new TQAlbumDetailBottom;
    bottom->m_columns = columns;
    return bottom;
}

void TQAlbumDetailBottom::setPanels(TQAlbumDetailSingleView *single, TQAlbumDetailIntroView *intro,
                                    TQAlbumDetailOtherView *other, TQAlbumDetailCommentView *comment)
{
    m_singleView = single;
    m_introView = intro;
    m_otherView = other;
    m_commentView = comment;
}

// Raising only changes the stacking order; the other panels stay visible underneath.
void TQAlbumDetailBottom::switchOptionalIndex(qint64 index)
{
    if (index < 0 || index >= m_views.size() || !m_views.at(index))
        return;
    m_views.at(index)->raise();
}

void TQAlbumDetailBottom::setAlbumModel(const TQStreamingAlbumDetailModelPtr &album)
{
    if (!album)
        return;
    // Only the first disc's tracks reach the song panel. The panel pointers are QPointers, so a
    // panel deleted meanwhile reads as null and is skipped.
    if (m_singleView && !album->cdList.isEmpty() && album->cdList.first())
        m_singleView->setSingleSongs(album->cdList.first()->musiclist);
    if (m_introView)
        m_introView->setIntroduction(album->desc);
    // The facts under their own labels, as the album page's information rows show them.
    if (m_otherView)
        m_otherView->setRightNames({album->name, album->releaseTime, album->composer, album->player, album->conductor});
}

void TQAlbumDetailBottom::setCommentFrameModels(const QList<TQAlbumCommentFrameModelPtr> &models)
{
    if (m_commentView)
        m_commentView->setCommentFrameModels(models);
}
