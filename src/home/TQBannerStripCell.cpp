#include "home/TQBannerStripCell.h"

#include "controls/TQButton.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "platform/ImageLoader.h"

#include <QLabel>
#include <QUrl>

TQBannerStripCell::TQBannerStripCell(const QRect &frame, const Geometry &geometry)
    : TQRecommendBaseCell(frame), m_geometry(geometry)
{
}

void TQBannerStripCell::initUI()
{
    ViewLayer::setBackgroundColor(this, QColor(40, 40, 40));
    m_carousel = new TQCarouselView(this);
    m_carousel->setObjectName(QStringLiteral("carousel"));
    m_carousel->setBackgroundColor(QColor(40, 40, 40));
    m_carousel->setItemWidth(m_geometry.itemWidth);
    m_carousel->setCenterItemWhenSelected(m_geometry.centreOnSelect);
    m_carousel->numberOfItems = [this] { return bannerCount(); };
    m_carousel->viewForItem = [this](int index, QWidget *reusing) -> QWidget * {
        auto *image = qobject_cast<QLabel *>(reusing);
        if (!image) {
            image = new QLabel;
            image->setScaledContents(true);
            image->resize(m_geometry.imageSize);
        }
        image->setProperty("bannerIndex", index);
        // Service links may carry spaces or other characters that need escaping.
        ImageLoader::shared()->setImage(image, QUrl(bannerIcon(index), QUrl::TolerantMode));
        return image;
    };
    m_carousel->didSelectItem = [this](int index) { bannerClicked(index); };

    // Over the carousel's ends, so added after it.
    m_leftSquare = TQTool::splitLine(this);
    m_rightSquare = TQTool::splitLine(this);
    for (QWidget *square : {m_leftSquare, m_rightSquare}) {
        ViewLayer::setBackgroundColor(square, QColor(0, 0, 0, 51));
        square->show();
    }
    const QString back = QStringLiteral("icn_button_content_back_normal");
    const QString next = QStringLiteral("icn_button_content_next_normal");
    m_leftBtn = TQButton::buttonWithNormalImage(back, back, back, this, [this](TQButton *) { leftClick(); });
    m_rightBtn = TQButton::buttonWithNormalImage(next, next, next, this, [this](TQButton *) { rightClick(); });
    m_leftBtn->setParent(m_leftSquare);
    m_rightBtn->setParent(m_rightSquare);
    m_leftBtn->setObjectName(QStringLiteral("leftBtn"));
    m_rightBtn->setObjectName(QStringLiteral("rightBtn"));
    m_leftBtn->setGeometry(9, 9, 18, 18);
    m_rightBtn->setGeometry(9, 9, 18, 18);
    m_leftBtn->show();
    m_rightBtn->show();
    layoutStrip();
}

void TQBannerStripCell::leftClick()
{
    m_carousel->scrollToItemAtIndex(m_carousel->currentItemIndex() - 1, true);
}

void TQBannerStripCell::rightClick()
{
    m_carousel->scrollToItemAtIndex(m_carousel->currentItemIndex() + 1, true);
}

void TQBannerStripCell::reloadBanners()
{
    m_carousel->reloadData();
}

void TQBannerStripCell::resizeEvent(QResizeEvent *event)
{
    TQRecommendBaseCell::resizeEvent(event);
    layoutStrip();
}

void TQBannerStripCell::layoutStrip()
{
    if (!m_carousel)
        return;
    const int w = m_geometry.fixedCarouselWidth > 0 ? m_geometry.fixedCarouselWidth : width() - m_geometry.carouselRightInset;
    m_carousel->setGeometry(0, 0, w, qMax(0, height() - m_geometry.carouselBottom));
    m_leftSquare->setGeometry(0, m_geometry.squareTop, 36, 36);
    m_rightSquare->setGeometry(width() - 32 - 36, m_geometry.squareTop, 36, 36);
    m_leftSquare->raise();
    m_rightSquare->raise();
}
