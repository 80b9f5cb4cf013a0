/*
 * Fills the view with one track list panel, pinned to all its edges.
 */
#include "catalogue/idle/TQRankDetailBottomView.h"

#include "album/idle/TQAlbumDetailSingleView.h"
#include "foundation/ViewConstraints.h"

TQRankDetailBottomView::TQRankDetailBottomView(QWidget *parent) : QWidget(parent)
{
    m_singleView = new TQAlbumDetailSingleView;
    ViewConstraints::pinEdges(m_singleView, this);
}
