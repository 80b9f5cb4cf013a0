#pragma once
// The "专辑" tab of the favourites: album tiles; a click opens the album page.
#include "foundation/TQBaseView.h"
#include "models/TQLatesReleaseAlbumModel.h"

class TQCollectionGrid;
class TQTileScrollView;

class TQCollectionAlbumView : public TQBaseView
{
    Q_OBJECT
public:
    explicit TQCollectionAlbumView(QWidget *parent = nullptr);

    void setAlbums(const QList<TQLatesReleaseAlbumModelPtr> &albums);
    const QList<TQLatesReleaseAlbumModelPtr> &albums() const { return m_albums; }
    TQCollectionGrid *albumView() const;
    void openAlbum(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<TQLatesReleaseAlbumModelPtr> m_albums;
    TQTileScrollView *m_scroll = nullptr;
};
