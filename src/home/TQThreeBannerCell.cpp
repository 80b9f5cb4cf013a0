/*
 * Supplies a strip of banners with its data: setBannerModels stores the list and then reloads, and
 * the overrides answer count, icon and click from that same list. The list must be stored before
 * the reload.
 */
#include "home/TQThreeBannerCell.h"

#include "home/TQHomeLink.h"

TQThreeBannerCell::TQThreeBannerCell(const QRect &frame)
    : TQBannerStripCell(frame, Geometry{304, QSize(280, 97), 36, 32, 0, 30, false})
{
}

TQThreeBannerCell *TQThreeBannerCell::cellWithTableView(TQTableView *table)
{
    return TQRecommendBaseCell::cellWithTableView<TQThreeBannerCell>(table, QStringLiteral("TQThreeBannerCell"));
}

void TQThreeBannerCell::setBannerModels(const QList<TQMidBannerModelPtr> &models)
{
    m_bannerModels = models;
    reloadBanners();
}

QString TQThreeBannerCell::bannerIcon(int index) const
{
    // An index outside the list yields a null pointer, hence an empty icon address.
    const auto &b = m_bannerModels.value(index);
    return b ? b->icon.toString() : QString();
}

void TQThreeBannerCell::bannerClicked(int index)
{
    const TQMidBannerModelPtr b = m_bannerModels.value(index);
    // Web links go through the same http/https gate as the other rows; no song lists here.
    if (b)
        TQHomeLink::open(b->type, b->content, b->contentId, false);
}
