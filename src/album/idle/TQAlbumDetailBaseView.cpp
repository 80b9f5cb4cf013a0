/*
 * Gives the panels built on this class their white background.
 */
#include "album/idle/TQAlbumDetailBaseView.h"

#include "foundation/ViewLayer.h"

TQAlbumDetailBaseView::TQAlbumDetailBaseView(QWidget *parent) : QWidget(parent)
{
    ViewLayer::setBackgroundColor(this, Qt::white);
}
