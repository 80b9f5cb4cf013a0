#pragma once
// The rows of the songs tab: an album row (disclosure arrow, cover, album, artist) and a track row
// indented under it (number, title, artist). While the pointer is over a track row, its play
// button stands in the artist's place; a click on it asks for that track, a click on an album's
// arrow asks to open or close the album.
#include <QStyledItemDelegate>

class TQLocalSingleCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int kRowHeight = 60;
    // Album rows leave room for the arrow; track rows sit one step further in.
    static constexpr int kIndent = 20;

    // Where an album row's disclosure arrow lies within the row's rectangle.
    static QRect disclosureRect(const QRect &row);
    // Where a track row's play button lies within the row's rectangle.
    static QRect playButtonRect(const QRect &row);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

signals:
    void playClicked(const QModelIndex &index);
    void disclosureClicked(const QModelIndex &index);

protected:
    void paintDisclosure(QPainter *painter, const QRect &rect, bool expanded) const;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
};
