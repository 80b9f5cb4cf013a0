#pragma once
// The album tile of the local album grid and of the artist page: the cover (the default picture
// when the track has none), the album name and the artist, in a 128 x 200 cell (the artist
// page's cells are wider).
#include <QStyledItemDelegate>

class TQLocalAlbumItem : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TQLocalAlbumItem(QObject *parent = nullptr, QSize cell = kSize) : QStyledItemDelegate(parent), m_cell(cell)
    {
    }

    static constexpr QSize kSize{128, 200};
    static constexpr int kCover = 128;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QSize m_cell;
};
