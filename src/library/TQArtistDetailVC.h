#pragma once
// The page of one artist of the local library.
#include "foundation/TQMainBaseController.h"
#include "models/TQArtistSModel.h"
#include "models/TQLocalMusicModel.h"

class TQArtistDetailView;

class TQArtistDetailVC : public TQMainBaseController
{
    Q_OBJECT
public:
    TQArtistDetailVC();

    // Shows the library's tracks of the record's artist.
    void setLocalMusicModel(const TQLocalMusicModelPtr &model);
    // The entry of the artist search results: a hit carries no list of albums, so the page
    // shows its dark background alone.
    void setSearchArtistModel(const TQArtistSModelPtr &model);

    TQArtistDetailView *artistDetailView() const { return m_artistDetailView; }

protected:
    void viewDidLoad() override;

private:
    TQArtistDetailView *m_artistDetailView = nullptr;
};
