#pragma once
// The songs tab: every track of the library under its album, as an outline. The albums open
// each time the page is shown, or one by one through an album row's disclosure arrow; a track's
// play button plays that track alone.
#include "foundation/TQBaseView.h"
#include "models/TQLocalAlbumModel.h"

class TQLocalSongsModel;
class TQOutlineView;

class TQLocalSingleView : public TQBaseView
{
    Q_OBJECT
public:
    explicit TQLocalSingleView(QWidget *parent = nullptr);

    void setList(const QList<TQLocalAlbumModelPtr> &list);
    const QList<TQLocalAlbumModelPtr> &list() const;
    // Expands every album.
    void viewDidAppear();

    TQOutlineView *outlineV() const { return m_outlineV; }
    TQLocalSongsModel *songsModel() const { return m_model; }

    // The play button of a track row: the queue becomes this one track.
    void playTrack(const QModelIndex &index);
    // The disclosure arrow of an album row: opens or closes the album.
    void toggleAlbum(const QModelIndex &index);

private:
    TQOutlineView *m_outlineV = nullptr;
    TQLocalSongsModel *m_model = nullptr;
};
