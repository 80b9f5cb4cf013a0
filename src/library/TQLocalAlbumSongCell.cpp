/*
 * Paints a track row in fixed columns measured from the row's left edge, with the texts centred on
 * the row's middle and long titles and artists cut with an ellipsis.
 */
#include "library/TQLocalAlbumSongCell.h"

#include "foundation/TQTool.h"
#include "library/TQLocalRecordListModel.h"

#include <QPainter>

void TQLocalAlbumSongCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    const QRect r = option.rect;
    painter->fillRect(r, (option.state & QStyle::State_MouseOver) ? QColor(100, 100, 100) : QColor(40, 40, 40));
    painter->setFont(TQTool::FontSize(14));
    // Taken after setFont(), so the ellipsis is measured in the font that draws the text.
    const QFontMetrics fm = painter->fontMetrics();
    const int mid = r.top() + r.height() / 2;
    const QString track = index.data(TQLocalRecordListModel::TrackRole).toString();
    painter->setPen(QColor(171, 171, 171));
    // Pads to two digits: "7" shows as 07, and text that is not a whole number converts to 0 and
    // shows as 00.
    painter->drawText(QRect(r.left() + 32, mid - 10, 40, 20), Qt::AlignLeft | Qt::AlignVCenter,
                      QString::asprintf("%02ld", long(track.toLong())));
    painter->setPen(Qt::white);
    const QRect title(r.left() + 96, mid - 10, 420, 20);
    painter->drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                      fm.elidedText(index.data(TQLocalRecordListModel::TitleRole).toString(), Qt::ElideRight, title.width()));
    painter->setPen(QColor(171, 171, 171));
    // In a 900 wide row this is 300 wide and ends 36 short of the right edge; in rows under 600
    // the width stays 0.
    const QRect artist(r.left() + 564, mid - 10, qMax(0, r.width() - 600), 20);
    painter->drawText(artist, Qt::AlignLeft | Qt::AlignVCenter,
                      fm.elidedText(index.data(TQLocalRecordListModel::ArtistRole).toString(), Qt::ElideRight, artist.width()));
    painter->fillRect(QRect(r.left() + 32, r.bottom(), r.width() - 64, 1), QColor(255, 255, 255, 38));
    painter->restore();
}

QSize TQLocalAlbumSongCell::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return kSize;
}
