#pragma once
// One disc of an album's track list: its header and one track row per track (views only for the
// rows in sight). A click on a row, or on its play button, replaces the play queue with this
// disc's tracks and plays that one.
#include "album/TQAlbumDetailSIngleItem.h"
#include "home/TQCollectionItem.h"
#include "models/TQCDListModel.h"

#include <QList>
#include <QSet>

class TQCollectionGrid;
class TQDiscHeaderView;

class TQDiscItem : public TQCollectionItem, public TQAlbumDetailSIngleItemDelegate
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQDiscItemIdentity";

    explicit TQDiscItem(QWidget *parent = nullptr);

    // The disc and its place in the album (0 for the first), which its label shows.
    void setDiscModel(const TQCDListModelPtr &disc, qint64 discIndex = 0);
    TQCDListModelPtr discModel() const { return m_discModel; }
    void setIsMult(bool on) { m_isMult = on; }
    void setIsWholeSelect(bool on) { m_isWholeSelect = on; }
    QList<TQMusicListModelPtr> multArray() const { return m_multArray; }

    // Row width: 1560 in the wide layout, else 953.
    static int rowWidth();
    // What the album page sizes a disc item to.
    static QSize itemSize(const TQCDListModelPtr &disc);

    // The queue records of this disc's tracks, in disc order.
    QList<TQLocalMusicModelPtr> trackRecords() const;

    void TQAlbumDetailSIngleItemPlayStreamingIndex(int index) override;
    void rowClicked(int index);
    void InfoNotificationAction();

    TQDiscHeaderView *header() const { return m_header; }
    TQCollectionGrid *rows() const { return m_rows; }
    int rowCount() const;
    // The row of track `index`, made now if it was out of sight.
    TQAlbumDetailSIngleItem *rowAt(int index) const;

private:
    void reloadData();
    void fillRow(TQAlbumDetailSIngleItem *row, int index);

    TQCDListModelPtr m_discModel;
    TQDiscHeaderView *m_header = nullptr;
    TQCollectionGrid *m_rows = nullptr;
    // Rows clicked since the disc was shown: their mark is the opposite of the whole-select one.
    QSet<int> m_toggled;
    QList<TQMusicListModelPtr> m_multArray;
    bool m_isMult = false;
    bool m_isWholeSelect = false;
};
