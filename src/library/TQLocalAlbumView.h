#pragma once
// The albums tab: one tile per album under a count line, or a hint while the library is empty.
// A click on a tile opens that album's page.
#include "foundation/TQBaseView.h"
#include "models/TQLocalMusicModel.h"

class TQBaseTextField;
class TQLocalGridView;
class TQLocalRecordListModel;

class TQLocalAlbumView : public TQBaseView
{
    Q_OBJECT
public:
    explicit TQLocalAlbumView(QWidget *parent = nullptr);

    // One record per album (its first stored track).
    void setLocalMusics(const QList<TQLocalMusicModelPtr> &albums);
    // The number of tracks the albums hold, for the count line.
    void setTrackCount(qsizetype count) { m_trackCount = count; }
    const QList<TQLocalMusicModelPtr> &localMusics() const;

    TQLocalGridView *album() const { return m_album; }
    QWidget *unDataView() const { return m_unDataView; }
    TQBaseTextField *numText() const { return m_numText; }

    // Opens the page of the album of tile `row`.
    void openAlbumAt(int row);

private:
    TQLocalGridView *m_album = nullptr;
    TQLocalRecordListModel *m_model = nullptr;
    QWidget *m_unDataView = nullptr;
    TQBaseTextField *m_numText = nullptr;
    qsizetype m_trackCount = -1;
};
