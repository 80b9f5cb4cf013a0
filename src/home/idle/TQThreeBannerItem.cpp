/*
 * A plain widget whose one child label is painted light grey.
 */
#include "home/idle/TQThreeBannerItem.h"

#include "foundation/ViewLayer.h"

#include <QLabel>

TQThreeBannerItem::TQThreeBannerItem(QWidget *parent) : QWidget(parent)
{
    m_bannerItem = new QLabel(this);
    ViewLayer::setBackgroundColor(m_bannerItem, QColor(211, 211, 211));
}
