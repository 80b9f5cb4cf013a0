/*
 * Paints and sizes two kinds of cell in one grid, told apart by the model's IsHeaderRole: section
 * headers with just the initial, and artist tiles with a round picture above a centred name.
 * paint() and sizeHint() must agree on that test, or a header would be drawn in a tile's space.
 * The tiles share one default picture.
 */
#include "library/TQLocalArtistItem.h"

#include "foundation/TQTool.h"
#include "library/TQLocalArtistsModel.h"
#include "platform/NSImage.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>

// The view is both the parent and the source of the header width; the QPointer turns null once the
// view is gone.
TQLocalArtistItem::TQLocalArtistItem(QAbstractItemView *view) : QStyledItemDelegate(view), m_view(view)
{
}

void TQLocalArtistItem::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    const QRect r = option.rect;
    if (index.data(TQLocalArtistsModel::IsHeaderRole).toBool()) {
        painter->setFont(TQTool::FontSize(24));
        painter->setPen(QColor(100, 100, 100));
        painter->drawText(QRect(r.left(), r.top(), 100, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(TQLocalArtistsModel::InitialRole).toString());
        painter->restore();
        return;
    }
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect picture(r.left() + (r.width() - kPicture) / 2, r.top(), kPicture, kPicture);
    QPainterPath circle;
    circle.addEllipse(picture);
    // The hover tint is drawn while this clip is on, so it is round too. The clip must be off
    // before the name, which lies below the circle and would be cut away.
    painter->setClipPath(circle);
    painter->drawPixmap(picture, NSImage::imageNamed(QStringLiteral("detault-artist"), picture.size()));
    if (option.state & QStyle::State_MouseOver)
        painter->fillRect(picture, QColor(255, 255, 255, 25));
    painter->setClipping(false);
    const QFont font = TQTool::FontSize(14);
    painter->setFont(font);
    painter->setPen(QColor(100, 100, 100));
    const QRect name(r.left(), picture.bottom() + 12, r.width(), 20);
    painter->drawText(name, Qt::AlignHCenter | Qt::AlignVCenter,
                      QFontMetrics(font).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                    name.width()));
    painter->restore();
}

QSize TQLocalArtistItem::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    if (index.data(TQLocalArtistsModel::IsHeaderRole).toBool()) {
        // As wide as the grid, so each section starts on a line of its own.
        const int width = m_view ? m_view->viewport()->width() - 24 : 500;
        // A viewport 1000 wide gives 976; one narrower than 204 gives the tile width, 180.
        return QSize(qMax(kSize.width(), width), kHeaderHeight);
    }
    return kSize;
}
