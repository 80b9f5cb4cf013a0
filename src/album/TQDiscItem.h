#pragma once
// One disc of an album's track list: its header and one track row per track. A click on a row,
// or on its play button, replaces the play queue with this disc's tracks and plays that one.
#include "album/TQAlbumDetailSIngleItem.h"
#include "home/TQCollectionItem.h"
#include "net/models/TQCDListModel.h"

#include <QList>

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
    int rowCount() const;
    TQAlbumDetailSIngleItem *rowAt(int index) const;

private:
    void reloadData();

    TQCDListModelPtr m_discModel;
    TQDiscHeaderView *m_header = nullptr;
    QList<TQAlbumDetailSIngleItem *> m_rows; // the first rowCount() are in use
    QList<TQMusicListModelPtr> m_multArray;
    bool m_isMult = false;
    bool m_isWholeSelect = false;
};
