#pragma once
// The "歌单" tab of the favourites: song-list tiles; a click opens the list's page. The tile size
// is chosen once, when the tab is built.
#include "foundation/TQBaseView.h"
#include "home/TQMusicMenuModel.h"

class TQCollectionGrid;
class TQTileScrollView;

class TQCollectionSongMenuView : public TQBaseView
{
    Q_OBJECT
public:
    explicit TQCollectionSongMenuView(QWidget *parent = nullptr);

    void setSongMenus(const QList<TQMusicMenuModelPtr> &songMenus);
    const QList<TQMusicMenuModelPtr> &songMenus() const { return m_songMenus; }
    TQCollectionGrid *musicSheet() const;
    void openSongMenu(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<TQMusicMenuModelPtr> m_songMenus;
    TQTileScrollView *m_scroll = nullptr;
};
