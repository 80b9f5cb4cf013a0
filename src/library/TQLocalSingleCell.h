#pragma once
// The rows of the songs tab: an album row (cover, album, artist) and a track row (number, title,
// artist). While the pointer is over a track row, its play button stands in the artist's place;
// a click on it asks for that track.
#include <QStyledItemDelegate>

class TQLocalSingleCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int kRowHeight = 60;

    // Where a track row's play button lies within the row's rectangle.
    static QRect playButtonRect(const QRect &row);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

signals:
    void playClicked(const QModelIndex &index);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
};
