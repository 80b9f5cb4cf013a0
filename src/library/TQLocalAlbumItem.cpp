/*
 * Paints one album tile straight from the model's roles: a square cover at the top, then the album
 * name and the artist. Both texts are cut with an ellipsis to the cell's width. The delegate keeps
 * only the cell size between paints, so a cover that is still being read shows as the default
 * picture until a later repaint finds it.
 */
#include "library/TQLocalAlbumItem.h"

#include "foundation/TQTool.h"
#include "library/TQLocalCoverCache.h"
#include "library/TQLocalRecordListModel.h"
#include "platform/NSImage.h"

#include <QPainter>

void TQLocalAlbumItem::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    const QRect r = option.rect;
    const QRect cover(r.left(), r.top(), kCover, kCover);
    QPixmap pix = TQLocalCoverCache::pixmap(index.data(TQLocalRecordListModel::CoverRole).toByteArray(),
                                            index.data(TQLocalRecordListModel::UrlRole).toString(), cover.size());
    if (pix.isNull())
        pix = NSImage::imageNamed(QStringLiteral("music-default"), cover.size());
    painter->drawPixmap(cover, pix);
    if (option.state & QStyle::State_MouseOver)
        painter->fillRect(cover, QColor(255, 255, 255, 25));

    QFont nameFont = TQTool::FontSize(14);
    painter->setFont(nameFont);
    painter->setPen(Qt::white);
    // QRect::bottom() is top + height - 1: for a cell at y 0 the cover ends at 127, the name takes
    // 137 to 156 and the artist 160 to 177, inside the 200 high cell.
    const QRect nameRect(r.left(), cover.bottom() + 10, r.width(), 20);
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(nameFont).elidedText(index.data(TQLocalRecordListModel::AlbumRole).toString(),
                                                        Qt::ElideRight, nameRect.width()));
    QFont artistFont = TQTool::FontSize(12);
    painter->setFont(artistFont);
    painter->setPen(QColor(100, 100, 100));
    const QRect artistRect(r.left(), nameRect.bottom() + 4, r.width(), 18);
    painter->drawText(artistRect, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(artistFont)
                          .elidedText(index.data(TQLocalRecordListModel::ArtistRole).toString(), Qt::ElideRight,
                                      artistRect.width()));
    painter->restore();
}

QSize TQLocalAlbumItem::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return m_cell;
}
