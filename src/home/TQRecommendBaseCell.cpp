/*
 * Gives home rows their background, header and height. The constructor sets only the frame; initUI
 * must follow once the object is complete, because it is virtual and a call from the base
 * constructor would not reach a derived row's version.
 */
#include "home/TQRecommendBaseCell.h"

#include "foundation/ViewLayer.h"

TQRecommendBaseCell::TQRecommendBaseCell(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
}

double TQRecommendBaseCell::cellHeight(const QString &name, bool isLarge)
{
    if (name == QLatin1String("topBanners"))
        return 222;
    if (name == QLatin1String("latestReleaseAlbum,recommendedAlbum"))
        return 518;
    if (name == QLatin1String("recommendedMusic"))
        return 300;
    if (name == QLatin1String("recommendedMusiclist"))
        return isLarge ? 325 : 284;
    // Numbered groups match by substring, so "middleBanners3" gives 136. The other names must
    // match whole, which keeps "recommendedMusic" (300) apart from the joined name that starts
    // with it (486).
    if (name.contains(QLatin1String("middleBanners")))
        return 136;
    if (name.contains(QLatin1String("commonColumn")))
        return isLarge ? 300 : 250;
    if (name == QLatin1String("recommendedMusic,hotDayMusic,hotWeekMusic,hotMonthMusic"))
        return 486;
    return 190;
}

void TQRecommendBaseCell::initUI()
{
    ViewLayer::setBackgroundColor(this, QColor(40, 40, 40));
    m_sectionHeader = new TQCollectionHeader(this);
    m_sectionHeader->setGeometry(0, 0, width(), TQCollectionHeader::kHeight);
    m_sectionHeader->show();
}

void TQRecommendBaseCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize can arrive before initUI has made the header. No layout manages the header, so its
    // width is set again here.
    if (m_sectionHeader)
        m_sectionHeader->setGeometry(0, 0, width(), TQCollectionHeader::kHeight);
}
