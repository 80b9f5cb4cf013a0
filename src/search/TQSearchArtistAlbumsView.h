#pragma once
// What the artist page shows for an artist search hit: the default artist picture and the
// artist's name over a grid of the artist's albums from the service; a tile opens its album.
#include "foundation/TQBaseView.h"
#include "models/TQArtistSModel.h"
#include "search/TQSearchArtistQueryResult.h"
#include "search/TQSearchArtistQueryResultModel.h"

class QLabel;
class TQBaseTextField;
class TQSearchResultGrid;

class TQSearchArtistAlbumsView : public TQBaseView
{
    Q_OBJECT
public:
    explicit TQSearchArtistAlbumsView(const TQArtistSModelPtr &hit, QWidget *parent = nullptr);

    void setSearchArtistModel(const TQSearchArtistQueryResultPtr &albums);
    const QList<TQSearchArtistQueryResultModelPtr> &albums() const { return m_albums; }
    TQSearchResultGrid *artistDetail() const { return m_grid; }
    TQBaseTextField *albumName() const { return m_albumName; }
    TQBaseTextField *albumArtist() const { return m_albumArtist; }
    void openAlbum(int index);

signals:
    void albumsArrived();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void requestAlbums();

    TQArtistSModelPtr m_hit;
    QList<TQSearchArtistQueryResultModelPtr> m_albums;
    QList<TQAlbumSModelPtr> m_tiles;
    QLabel *m_albumImage = nullptr;
    TQBaseTextField *m_albumName = nullptr;
    TQBaseTextField *m_albumArtist = nullptr;
    TQSearchResultGrid *m_grid = nullptr;
};
