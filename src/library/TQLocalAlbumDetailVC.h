#pragma once
// The page of one local album: its header and its tracks. A row plays the album from that
// track; play all from the first.
#include "foundation/TQMainBaseController.h"
#include "library/TQLocalAlbumDetailTopView.h"
#include "models/TQLocalMusicModel.h"

class QScrollArea;
class TQCollectionGrid;

class TQLocalAlbumDetailVC : public TQMainBaseController, public TQLocalAlbumDetailTopViewDelegate
{
    Q_OBJECT
public:
    TQLocalAlbumDetailVC();
    // A new page of `album` above the current page.
    static void open(const QString &album);

    // Reads the album's tracks (every track whose album text is `album`) and shows them once
    // they are read.
    void setAlbum(const QString &album);
    QString album() const { return m_album; }
    const QList<TQLocalMusicModelPtr> &localMusics() const { return m_localMusics; }

    void TQLocalAlbumDetailTopViewPlayAll() override;
    // A click on row `row`: the queue becomes the album, from that track.
    void playFrom(int row);

    TQLocalAlbumDetailTopView *detailTop() const { return m_detailTop; }
    TQCollectionGrid *albumDetailView() const { return m_albumDetailView; }

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reload();
    void layoutList();

    QString m_album;
    QList<TQLocalMusicModelPtr> m_localMusics;
    QScrollArea *m_scroll = nullptr;
    TQCollectionGrid *m_albumDetailView = nullptr;
    TQLocalAlbumDetailTopView *m_detailTop = nullptr;
};
