#pragma once
// The first home row: the service's top banners in a wrapping carousel that moves on by one
// banner every three seconds; a click opens the banner's web link, album or song list.
#include "home/TQBannerStripCell.h"
#include "models/TQBannerModel.h"

#include <QTimer>

class TQCarouselCell : public TQBannerStripCell
{
    Q_OBJECT
public:
    static constexpr int kTimerMs = 3000;
    explicit TQCarouselCell(const QRect &frame);
    static TQCarouselCell *cellWithTableView(TQTableView *table);

    void initUI() override;
    void setMusics(const QList<TQBannerModelPtr> &musics);
    QList<TQBannerModelPtr> musics() const { return m_musics; }
    void carouselScroll() { rightClick(); }
    QTimer *timer() const { return m_timer; }
    void clickBanner(int index) { bannerClicked(index); }

protected:
    int bannerCount() const override { return int(m_musics.size()); }
    QString bannerIcon(int index) const override;
    void bannerClicked(int index) override;

private:
    QList<TQBannerModelPtr> m_musics;
    QTimer *m_timer = nullptr;
};
