#pragma once
// The artists tab: the library's artists as tiles in sections by initial. A click on a tile
// opens that artist's page.
#include "foundation/TQBaseView.h"
#include "models/TQLocalMusicModel.h"

class TQLocalArtistsModel;
class TQLocalGridView;

class TQLocalArtistView : public TQBaseView
{
    Q_OBJECT
public:
    explicit TQLocalArtistView(QWidget *parent = nullptr);

    void setArtistGroups(const QList<QList<TQLocalMusicModelPtr>> &groups);
    const QList<QList<TQLocalMusicModelPtr>> &artistGroups() const;

    TQLocalGridView *artistView() const { return m_artistView; }
    TQLocalArtistsModel *artistModel() const { return m_model; }

    // Opens the page of the artist of grid row `row` (headers open nothing).
    void openArtistAt(int row);

private:
    TQLocalGridView *m_artistView = nullptr;
    TQLocalArtistsModel *m_model = nullptr;
};
