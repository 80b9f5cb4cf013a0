#pragma once
// A strip of smaller banners between the home rows: wraps, moves by the two buttons, no timer.
#include "home/TQBannerStripCell.h"
#include "models/TQMidBannerModel.h"

class TQThreeBannerCell : public TQBannerStripCell
{
    Q_OBJECT
public:
    explicit TQThreeBannerCell(const QRect &frame);
    static TQThreeBannerCell *cellWithTableView(TQTableView *table);

    void setBannerModels(const QList<TQMidBannerModelPtr> &models);
    QList<TQMidBannerModelPtr> bannerModels() const { return m_bannerModels; }
    void clickBanner(int index) { bannerClicked(index); }

protected:
    int bannerCount() const override { return int(m_bannerModels.size()); }
    QString bannerIcon(int index) const override;
    void bannerClicked(int index) override;

private:
    QList<TQMidBannerModelPtr> m_bannerModels;
};
