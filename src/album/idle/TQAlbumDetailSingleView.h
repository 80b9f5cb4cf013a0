// Idle: only idle classes use this (see CONTRIBUTING.md).
#pragma once
// A panel listing an album's tracks as plain rows (900 × 40); a click on a row does nothing, a
// press on the panel itself hides it.
#include "album/idle/TQAlbumDetailBaseView.h"
#include "models/TQMusicListModel.h"

class QScrollArea;
class TQAlbumDetailSIngleItem;

class TQAlbumDetailSingleView : public TQAlbumDetailBaseView
{
    Q_OBJECT
public:
    explicit TQAlbumDetailSingleView(QWidget *parent = nullptr);
    void setSingleSongs(const QList<TQMusicListModelPtr> &songs);
    QList<TQMusicListModelPtr> singleSongs() const { return m_singleSongs; }
    int rowCount() const { return int(m_singleSongs.size()); }
    TQAlbumDetailSIngleItem *rowAt(int index) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<TQMusicListModelPtr> m_singleSongs;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_musicList = nullptr;
    QList<TQAlbumDetailSIngleItem *> m_rows;
};
