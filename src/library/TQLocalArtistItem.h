#pragma once
// The artist grid's cells: the artist tile (the artist picture in a circle and the name,
// 180 x 200) and the header of each initial's section (the initial, as wide as the grid).
#include <QPointer>
#include <QStyledItemDelegate>

class QAbstractItemView;

class TQLocalArtistItem : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TQLocalArtistItem(QAbstractItemView *view);

    static constexpr QSize kSize{180, 200};
    static constexpr int kHeaderHeight = 40;
    static constexpr int kPicture = 150;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QPointer<QAbstractItemView> m_view;
};
