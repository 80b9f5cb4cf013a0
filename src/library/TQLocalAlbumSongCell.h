#pragma once
// A track row of the local album page (900 x 60): the track number in place of a cover, the
// title and the artist, lighter while the pointer is over it.
#include <QStyledItemDelegate>

class TQLocalAlbumSongCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr QSize kSize{900, 60};

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
