#pragma once
// The rows of the queue panel, each 700 x 60, drawn by one delegate for the rows on screen only:
// the entry's title (white, or the accent colour in the selected look), a separator line and,
// while the pointer is over the row, its lighter background and its play, like and delete
// buttons. A button acts when the press that began over it is released over it; a press
// anywhere else on the row is the row's click.
#include "models/TQLocalMusicModel.h"

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

class QAbstractItemView;

class TQPlayListItemDelagate
{
public:
    virtual ~TQPlayListItemDelagate() = default;
    virtual void deletePlayListMusicId(const TQLocalMusicModelPtr &entry) = 0;
};

class TQPlayListItem : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kWidth = 700;
    static constexpr int kHeight = 60;

    enum class Part { Row, Check, Play, Like, Delete };
    Q_ENUM(Part)

    // Where a part is drawn within the row's rectangle (Row: the whole row).
    static QRect partRect(const QRect &row, Part part);
    static QRect titleRect(const QRect &row);

    // Draws the rows of `view` and follows the pointer over its viewport.
    explicit TQPlayListItem(QAbstractItemView *view);

    void setDelegate(TQPlayListItemDelagate *delegate) { m_delegate = delegate; }
    // The row under the pointer, invalid when there is none.
    QModelIndex hoveredIndex() const { return m_hover; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

signals:
    // A click on the row outside its buttons.
    void clicked(int row);
    // The row's play button.
    void playClicked(int row);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The part of the row at `at` (viewport coordinates); Row also where no button is shown.
    Part partAt(const QModelIndex &index, const QPoint &at) const;
    void follow(const QPoint &at, bool inside);
    void redraw(const QModelIndex &index) const;
    void act(Part part, const QModelIndex &index);

    QAbstractItemView *m_view;
    TQPlayListItemDelagate *m_delegate = nullptr;
    QPersistentModelIndex m_hover;
    Part m_hoverPart = Part::Row;
    QPoint m_pointer;
    bool m_inside = false;
    QPersistentModelIndex m_pressed;
    Part m_pressedPart = Part::Row;
};
