#pragma once
// The artist page's content: the header over one album tile per album of the artist. A tile
// opens its album's page.
#include "foundation/TQBaseView.h"
#include "library/TQArtistDetailTopView.h"
#include "models/TQArtistSModel.h"
#include "models/TQLocalMusicModel.h"

class QScrollArea;
class TQLocalGridView;
class TQLocalRecordListModel;

class TQArtistDetailView : public TQBaseView, public TQArtistDetailTopViewDelegate
{
    Q_OBJECT
public:
    explicit TQArtistDetailView(QWidget *parent = nullptr);

    // Local mode: every track whose artist text equals the record's artist, shown once read.
    void setLocalMusicModel(const TQLocalMusicModelPtr &model);
    void TQArtistDetailTopViewPlayAll() override;

    // The artist's tracks, album by album, each album in track order.
    const QList<TQLocalMusicModelPtr> &localMusics() const { return m_localMusics; }
    // One record per album (its first track).
    const QList<TQLocalMusicModelPtr> &albums() const;
    bool searchMode() const { return m_searchMode; }

    TQLocalGridView *artistDetail() const { return m_artistDetail; }
    TQArtistDetailTopView *detailTop() const { return m_detailTop; }
    QScrollArea *scrollView() const { return m_scroll; }

    static constexpr QSize kItemSize{140, 200};

    void openAlbumAt(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Header and grid stacked at the scroll view's width, the grid as tall as its lines.
    void layoutContent();

    QScrollArea *m_scroll = nullptr;
    TQLocalGridView *m_artistDetail = nullptr;
    TQLocalRecordListModel *m_model = nullptr;
    QList<TQLocalMusicModelPtr> m_localMusics;
    QString m_artist;
    bool m_searchMode = false;
    TQArtistDetailTopView *m_detailTop = nullptr;
};
