/*
 * Draws the rows of the songs list and turns left-button releases on them into signals. paint asks
 * the index whether it is an album and follows one of two column layouts; editorEvent makes the
 * same distinction. Both take the arrow and the play button from disclosureRect and
 * playButtonRect, so the clickable area is the drawn one. The delegate changes no data itself: its
 * signals carry the index, and the receiver acts on it.
 */
#include "library/TQLocalSingleCell.h"

#include "controls/TQOutlineView.h"
#include "foundation/TQTool.h"
#include "library/TQLocalCoverCache.h"
#include "library/TQLocalRecordListModel.h"
#include "library/TQLocalSongsModel.h"
#include "platform/NSImage.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kNumberLeft = 5, kNumberWidth = 30, kIconWidth = 65, kNameWidth = 200, kArtistGap = 100;

void drawText(QPainter *p, const QRect &r, const QString &text, const QColor &color,
              Qt::Alignment align = Qt::AlignLeft)
{
    // The text is cut to the rectangle with the painter's current font, so the font has to be set
    // before this is called.
    p->setPen(color);
    p->drawText(r, align | Qt::AlignVCenter, p->fontMetrics().elidedText(text, Qt::ElideRight, r.width()));
}
} // namespace

QRect TQLocalSingleCell::disclosureRect(const QRect &row)
{
    // Centred in height: in a row of 60 the arrow starts 20 below the top and fills a 20 by 20
    // square at the left edge, the strip album rows leave free.
    return QRect(row.left(), row.top() + (row.height() - kIndent) / 2, kIndent, kIndent);
}

QRect TQLocalSingleCell::playButtonRect(const QRect &row)
{
    // Repeats the column sums of paint's track row, 40 + 5 + 30 + 65 + 5 + 200 + 100 = 445 from
    // the row's left, which is where the artist starts. A change to the columns in paint must be
    // made here too.
    const int x = row.left() + 2 * kIndent + kNumberLeft + kNumberWidth + kIconWidth + 5 + kNameWidth + kArtistGap;
    return QRect(x, row.top() + (row.height() - 32) / 2, 32, 32);
}

void TQLocalSingleCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->setFont(TQTool::FontSize(14));
    const int mid = option.rect.top() + option.rect.height() / 2;
    if (index.data(TQLocalSongsModel::IsAlbumRole).toBool()) {
        if (index.data(TQLocalSongsModel::ExpandableRole).toBool())
            paintDisclosure(painter, disclosureRect(option.rect), index.data(TQLocalSongsModel::ExpandedRole).toBool());
        const QRect r = option.rect.adjusted(kIndent, 0, 0, 0);
        const QRect icon(r.left() + 32, mid - 25, 50, 50);
        bool reading = false;
        const QPixmap cover = TQLocalCoverCache::pixmap(index.data(TQLocalRecordListModel::CoverRole).toByteArray(),
                                                        index.data(TQLocalRecordListModel::UrlRole).toString(),
                                                        icon.size(), &reading);
        // While the cover is still being read the square stays empty, so the red does not flash up
        // before a cover that is about to arrive.
        if (!cover.isNull())
            painter->drawPixmap(icon, cover);
        else if (!reading)
            painter->fillRect(icon, QColor(255, 59, 48)); // the system red shows where no cover is drawn
        // QRect::right() is the last pixel inside, so + 11 leaves a gap of 10: in a row starting
        // at 0 the icon covers 52 to 101 and the album starts at 112.
        const QRect album(icon.right() + 11, mid - 15, 300, 30);
        drawText(painter, album, index.data(TQLocalRecordListModel::AlbumRole).toString(), Qt::white);
        // Takes what is left up to the row's right edge: in a row 640 wide it starts at 612 and is
        // 28 wide. qMax stops the width going negative in narrower rows.
        const QRect artist(album.right() + 201, mid - 15, qMax(0, r.right() - album.right() - 200), 30);
        drawText(painter, artist, index.data(TQLocalRecordListModel::ArtistRole).toString(), QColor(171, 171, 171));
        painter->restore();
        return;
    }
    const QRect r = option.rect.adjusted(2 * kIndent, 0, 0, 0);
    const bool hover = option.state & QStyle::State_MouseOver;
    painter->fillRect(r, hover ? QColor(100, 100, 100) : QColor(40, 40, 40));
    const QString track = index.data(TQLocalRecordListModel::TrackRole).toString();
    const QRect number(r.left() + kNumberLeft, mid - 7, kNumberWidth, 14);
    // "7" becomes "07"; text that is not a whole number, such as "3/12", converts to 0 and shows
    // as "00".
    drawText(painter, number, QString::asprintf("%02ld", long(track.toLong())), QColor(171, 171, 171));
    const QRect name(number.right() + 1 + kIconWidth + 5, mid - 10, kNameWidth, 20);
    drawText(painter, name, index.data(TQLocalRecordListModel::TitleRole).toString(), Qt::white);
    if (hover) {
        painter->drawPixmap(playButtonRect(option.rect),
                            NSImage::imageNamed(QStringLiteral("icn_button_list_play_normal"), QSize(32, 32)));
    } else {
        const QRect artist(name.right() + 1 + kArtistGap, mid - 10, 200, 20);
        drawText(painter, artist, index.data(TQLocalRecordListModel::ArtistRole).toString(), QColor(171, 171, 171));
    }
    painter->restore();
}

void TQLocalSingleCell::paintDisclosure(QPainter *painter, const QRect &rect, bool expanded) const
{
    // The outline's own disclosure button lends its arrows: down while closed, up while open.
    auto *outline = qobject_cast<TQOutlineView *>(parent());
    auto *button = outline ? qobject_cast<QPushButton *>(
                       outline->makeViewWithIdentifier(NSOutlineViewDisclosureButtonKey, outline))
                           : nullptr;
    // Without a TQOutlineView as the delegate's parent there is no button to borrow from, and the
    // row is drawn without an arrow.
    if (!button)
        return;
    button->setChecked(expanded);
    painter->drawPixmap(rect, button->icon().pixmap(rect.size(), QIcon::Normal, expanded ? QIcon::On : QIcon::Off));
}

QSize TQLocalSingleCell::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // Album and track rows must report the same height, because the view is set to uniform row
    // heights and measures just one row for all.
    return QSize(640, kRowHeight);
}

bool TQLocalSingleCell::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The position and option.rect are both in viewport coordinates, so they compare directly.
        const QPoint at = mouse->position().toPoint();
        if (mouse->button() == Qt::LeftButton) {
            if (!index.data(TQLocalSongsModel::IsAlbumRole).toBool()) {
                if (playButtonRect(option.rect).contains(at)) {
                    emit playClicked(index);
                    return true;
                }
            } else if (index.data(TQLocalSongsModel::ExpandableRole).toBool()
                       && disclosureRect(option.rect).contains(at)) {
                // Reached only for albums with tracks, matching paint, which draws no arrow on an
                // empty album.
                emit disclosureClicked(index);
                return true;
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
