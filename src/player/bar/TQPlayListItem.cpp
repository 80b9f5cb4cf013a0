/*
 * Paints a queue row and turns pointer events on the list's viewport into hover changes and row
 * actions. partRect gives both the painted place and the hit area of a part, so the two can't
 * drift apart. Viewport events and scrolling lead to follow, which keeps the hovered row and part
 * and repaints the rows concerned; paint only reads that state. Presses and releases reach
 * editorEvent: a press on the row or its check box is reported at once, while a button acts in act
 * after a release that matches the remembered press.
 */
#include "player/bar/TQPlayListItem.h"

#include "foundation/TQTool.h"
#include "platform/NSImage.h"
#include "player/bar/TQPlayListItemsModel.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {
constexpr int kButton = 18;
constexpr int kButtonGap = 16;
// Shared by the title's left edge, both ends of the separator and the space right of the last
// button, so these stay aligned.
constexpr int kMargin = 32;

struct Images
{
    const char *normal;
    const char *hover;
};

Images imagesOf(TQPlayListItem::Part part)
{
    switch (part) {
    case TQPlayListItem::Part::Play:
        return {"icn_playlist_play_normal", "icn_playlist_play_hover"};
    case TQPlayListItem::Part::Like:
        return {"icn_playlist_like_normal", "icn_playlist_like_hover"};
    case TQPlayListItem::Part::Delete:
        return {"icn_playlist_delete_normal", "icn_playlist_delete_hover"};
    default:
        return {"icn_button_multiselect_uncheck_normal", "icn_button_multiselect_uncheck_hover"};
    }
}

QPixmap image(const char *name)
{
    return NSImage::imageNamed(QString::fromLatin1(name), QSize(kButton, kButton));
}
} // namespace

QRect TQPlayListItem::partRect(const QRect &row, Part part)
{
    // Positions use kWidth and kHeight and take only the corner from `row`, so a wider rectangle
    // from the view changes nothing. For a row at 0,0 the buttons have y = 21 and x = 582, 616 and
    // 650; the last ends at 668, which is 32 short of 700.
    const int y = row.top() + (kHeight - kButton) / 2;
    // The three buttons stand at the right, the last one 32 from the row's right edge.
    const int first = row.left() + kWidth - kMargin - 3 * kButton - 2 * kButtonGap;
    switch (part) {
    case Part::Row:
        return row;
    case Part::Check:
        return QRect(row.left() + 10, y, kButton, kButton);
    case Part::Play:
        return QRect(first, y, kButton, kButton);
    case Part::Like:
        return QRect(first + kButton + kButtonGap, y, kButton, kButton);
    case Part::Delete:
        return QRect(first + 2 * (kButton + kButtonGap), y, kButton, kButton);
    }
    return row;
}

QRect TQPlayListItem::titleRect(const QRect &row)
{
    return QRect(row.left() + kMargin, row.top() + 12, 420, 18);
}

TQPlayListItem::TQPlayListItem(QAbstractItemView *view) : QStyledItemDelegate(view), m_view(view)
{
    // Without tracking, Qt sends move events only while a button is held, and the hover would not
    // follow a free pointer.
    view->viewport()->setMouseTracking(true);
    view->viewport()->installEventFilter(this);
    // Rows move under a pointer that stands still as the list scrolls or changes.
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { follow(m_pointer, m_inside); });
}

void TQPlayListItem::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The background and parts are laid out in a fixed 700 x 60 area, whatever width the view
    // offers in option.rect.
    const QRect row(option.rect.topLeft(), QSize(kWidth, kHeight));
    const bool hover = index == m_hover;
    const bool highlighted = index.data(TQPlayListItemsModel::HighlightedRole).toBool();
    painter->save();
    painter->fillRect(row, hover ? QColor(100, 100, 100) : QColor(40, 40, 40));
    if (index.data(TQPlayListItemsModel::MultRole).toBool()) {
        // The checked image wins over the hover image, so pointing at a ticked box does not change
        // it.
        const bool over = hover && m_hoverPart == Part::Check;
        painter->drawPixmap(partRect(row, Part::Check), image(highlighted ? "icn_button_multiselect_checked_normal"
                                                              : over      ? imagesOf(Part::Check).hover
                                                                          : imagesOf(Part::Check).normal));
    }
    painter->setFont(TQTool::FontSize(14));
    painter->setPen(highlighted ? QColor(215, 171, 114) : QColor(Qt::white));
    // The title may fill 32 to 452 and is elided beyond that, which keeps it clear of the buttons
    // starting at 582.
    const QRect title = titleRect(row);
    painter->drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                        title.width()));
    if (hover)
        for (Part part : {Part::Play, Part::Like, Part::Delete}) {
            const Images images = imagesOf(part);
            painter->drawPixmap(partRect(row, part), image(m_hoverPart == part ? images.hover : images.normal));
        }
    painter->fillRect(QRect(row.left() + kMargin, row.bottom(), kWidth - 2 * kMargin, 1), QColor(255, 255, 255, 25));
    painter->restore();
}

QSize TQPlayListItem::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(kWidth, kHeight);
}

// The order of the tests does not matter because the rectangles do not overlap. The check box
// counts only in multi-select mode, just as paint draws it only then; otherwise its place belongs
// to the row.
TQPlayListItem::Part TQPlayListItem::partAt(const QModelIndex &index, const QPoint &at) const
{
    if (!index.isValid())
        return Part::Row;
    const QRect row = m_view->visualRect(index);
    // The buttons are there only while the pointer is over the row, which it is when it is here.
    for (Part part : {Part::Play, Part::Like, Part::Delete})
        if (partRect(row, part).contains(at))
            return part;
    if (index.data(TQPlayListItemsModel::MultRole).toBool() && partRect(row, Part::Check).contains(at))
        return Part::Check;
    return Part::Row;
}

// update() only schedules a repaint, so this may also be called while the viewport's own paint
// event is being filtered.
void TQPlayListItem::redraw(const QModelIndex &index) const
{
    if (index.isValid())
        m_view->viewport()->update(m_view->visualRect(index));
}

// Single entry point for hover changes. The pointer is stored before the early return, because
// scrolling and reloads later repeat the test with the last known position. The return itself
// keeps moves within one part from repainting the row each time.
void TQPlayListItem::follow(const QPoint &at, bool inside)
{
    m_pointer = at;
    m_inside = inside;
    const QModelIndex now = inside ? m_view->indexAt(at) : QModelIndex();
    const Part part = partAt(now, at);
    if (now == m_hover && part == m_hoverPart)
        return;
    // Two repaints are needed: the first clears the lighter background and buttons of the old row,
    // the second shows them on the new one. An invalid index is skipped by redraw.
    redraw(m_hover);
    m_hover = now;
    m_hoverPart = part;
    redraw(m_hover);
}

bool TQPlayListItem::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport()) {
        switch (event->type()) {
        case QEvent::MouseMove:
            follow(static_cast<QMouseEvent *>(event)->position().toPoint(), true);
            break;
        case QEvent::Enter:
            follow(static_cast<QEnterEvent *>(event)->position().toPoint(), true);
            break;
        case QEvent::Leave:
        case QEvent::Hide:
            // These events bring no new position, so the old one is kept and only the inside flag
            // drops, which ends the hover.
            follow(m_pointer, false);
            break;
        case QEvent::LayoutRequest:
        case QEvent::Paint:
            // After a reload the pointer may stand over another row, or over none.
            if (m_inside && m_hover != m_view->indexAt(m_pointer))
                follow(m_pointer, true);
            break;
        default:
            break;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

bool TQPlayListItem::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                 const QModelIndex &index)
{
    // Other event types keep the base class's handling; the casts below rely on only mouse events
    // getting past this point.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease
        && event->type() != QEvent::MouseButtonDblClick)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QPoint at = mouse->position().toPoint();
    // Brings the hover up to date first, so the pressed row shows its buttons even if no move
    // event came before the press.
    follow(at, true);
    const Part part = partAt(index, at);
    if (event->type() == QEvent::MouseButtonPress) {
        // Stored before clicked is emitted, since a connected slot may run at once and change the
        // model. The index is persistent: it follows its row when rows shift and turns invalid on
        // a model reset, after which the release matches nothing.
        m_pressed = index;
        m_pressedPart = part;
        if (part == Part::Row || part == Part::Check)
            emit clicked(index.row());
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const bool same = m_pressed == index && m_pressedPart == part;
        // Forgotten before acting, so one press acts once. A double click sends press, release,
        // double click, release; the last release finds no remembered press and does nothing.
        m_pressed = QPersistentModelIndex();
        if (same)
            act(part, index);
    }
    // The second press of a double click is no new click.
    return true;
}

// Runs only for a release over the part that was pressed. Row and Check need nothing here because
// their click was already emitted on the press.
void TQPlayListItem::act(Part part, const QModelIndex &index)
{
    const int row = index.row();
    switch (part) {
    case Part::Play:
        emit playClicked(row);
        break;
    case Part::Delete:
        // The entry is passed on rather than the row number, so the receiver looks up its present
        // position itself. Without a delegate, with another kind of model or with a row out of
        // range, nothing happens.
        if (m_delegate)
            if (const auto *model = qobject_cast<const TQPlayListItemsModel *>(index.model()))
                if (const TQLocalMusicModelPtr entry = model->entryAt(row))
                    m_delegate->deletePlayListMusicId(entry);
        break;
    case Part::Like:
    case Part::Row:
    case Part::Check:
        break;
    }
}
