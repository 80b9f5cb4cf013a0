/*
 * Feeds the shared banner strip from a list of models and turns it with a repeating timer, which
 * takes the same path as a click on "next".
 */
#include "home/TQCarouselCell.h"

#include "home/TQHomeLink.h"

// Pictures 524 wide at a spacing of 548 leave gaps of 24. The fixed width of 3800 is above 0, so
// the right inset is not used.
TQCarouselCell::TQCarouselCell(const QRect &frame)
    : TQBannerStripCell(frame, Geometry{548, QSize(524, 180), 42, 0, 3800, 72, true})
{
}

TQCarouselCell *TQCarouselCell::cellWithTableView(TQTableView *table)
{
    return TQRecommendBaseCell::cellWithTableView<TQCarouselCell>(table, QStringLiteral("TQCarouselCell"));
}

void TQCarouselCell::initUI()
{
    TQBannerStripCell::initUI();
    // Runs for the row's whole life; a reused row keeps its rhythm.
    m_timer = new QTimer(this);
    m_timer->setInterval(kTimerMs);
    connect(m_timer, &QTimer::timeout, this, &TQCarouselCell::carouselScroll);
    m_timer->start();
}

void TQCarouselCell::setMusics(const QList<TQBannerModelPtr> &musics)
{
    m_musics = musics;
    reloadBanners();
}

QString TQCarouselCell::bannerIcon(int index) const
{
    // An index out of range gives a null model and so an empty link, which the strip does not
    // request.
    const auto &b = m_musics.value(index);
    return b ? b->icon : QString();
}

void TQCarouselCell::bannerClicked(int index)
{
    const TQBannerModelPtr b = m_musics.value(index);
    if (b)
        TQHomeLink::open(b->type, b->content, b->contentId, true);
}
