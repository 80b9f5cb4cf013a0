#pragma once
// The multi-select page for the tracks of an album, a chart or a song list: check-box rows
// under the batch bar; the picked tracks play next, join the play queue or go to one of the
// user's song lists. The selection marks live on the opener's own records.
#include "album/TQAlbumDetailSIngleItem.h"
#include "controls/batch/TQBatchViewDelegate.h"
#include "foundation/TQViewController.h"
#include "models/TQMusicListModel.h"
#include "models/TQRankMusicModel.h"
#include "models/TQSongMenuModel.h"

#include <QList>

class QScrollArea;
class TQBatchView;

class TQAlbumMultVC : public TQViewController, public TQBatchViewDelegate
{
    Q_OBJECT
public:
    // One track of either kind; the opener's record, shared.
    struct Track
    {
        TQMusicListModelPtr album;
        TQRankMusicModelPtr rank;
        bool isSelected() const;
        void setSelected(bool on) const;
        QString title() const;
        QString artist() const;
        qint64 musicId() const;
        bool operator==(const Track &o) const { return album == o.album && rank == o.rank; }
    };

    TQAlbumMultVC();
    ~TQAlbumMultVC() override;

    // The tracks to list. Marks left on them by an earlier batch page are cleared first.
    void setMusics(const QList<TQMusicListModelPtr> &musics);
    void setMusics(const QList<TQRankMusicModelPtr> &musics);
    QList<Track> musics() const { return m_musics; }
    QList<Track> multArray() const { return m_multArray; }
    QList<TQSongMenuModelPtr> songMenus() const { return m_songMenus; }
    bool isWholeSelect() const { return m_isWholeSelect; }
    TQBatchView *batchView() const { return m_batchView; }
    int rowCount() const { return int(m_musics.size()); }
    TQAlbumDetailSIngleItem *rowAt(int index) const;

    // A click on row i (the row or its check box).
    void didSelectRow(int index);
    // Adds the picked tracks to this song list of the user's.
    void addToSongMenu(const TQSongMenuModelPtr &list);

    void hideBatchView() override {}
    void addBatchPlayList() override;
    void addBatchSongMenu(QWidget *view) override;
    void nextBatchSongMenu(QWidget *view) override;
    void wholeSelect() override;
    void deleteSelect() override {}
    void exitBatchView() override;

signals:
    void songMenusLoaded();
    // Every toast the page shows.
    void messageShown(const QString &message);
    // The song-list request ended; `accepted` when the service took it.
    void songMenuAddFinished(bool accepted);

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setTracks(QList<Track> tracks);
    void clearSelection();
    void tell(const QString &message);
    void showCount();
    void reloadData();
    void layoutPage();
    QList<TQLocalMusicModelPtr> pickedRecords() const;

    QList<Track> m_musics;
    QList<Track> m_multArray;
    QList<TQSongMenuModelPtr> m_songMenus;
    bool m_isWholeSelect = false;
    TQBatchView *m_batchView = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_albumDetailView = nullptr;
    QList<TQAlbumDetailSIngleItem *> m_rows;
};
