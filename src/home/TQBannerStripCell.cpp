/*
 * Connects a subclass's banner list to a wrapping carousel and fetches the pictures it draws. The
 * carousel pulls the count and pictures through callbacks set in initUI, and these lead to the
 * subclass's virtuals. reloadBanners asks the image loader for links not yet held; each arrival is
 * scaled, stored by link in m_pictures and redrawn, while m_loading tracks the requests under way.
 * initUI has to run before reloadBanners and the click methods, since they use m_carousel
 * directly.
 */
#include "home/TQBannerStripCell.h"

#include "controls/TQButton.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "platform/ImageLoader.h"

#include <QSet>
#include <QUrl>

TQBannerStripCell::TQBannerStripCell(const QRect &frame, const Geometry &geometry)
    : TQRecommendBaseCell(frame)
    , m_geometry(geometry)
{
}

void TQBannerStripCell::initUI()
{
    ViewLayer::setBackgroundColor(this, QColor(40, 40, 40));
    m_carousel = new TQCarouselView(this);
    m_carousel->setObjectName(QStringLiteral("carousel"));
    m_carousel->setBackgroundColor(QColor(40, 40, 40));
    m_carousel->setItemWidth(m_geometry.itemWidth);
    m_carousel->setItemSize(m_geometry.imageSize);
    m_carousel->setCenterItemWhenSelected(m_geometry.centreOnSelect);
    m_carousel->numberOfItems = [this] { return bannerCount(); };
    m_carousel->imageForItem = [this](int index) { return picture(index); };
    m_carousel->didSelectItem = [this](int index) { bannerClicked(index); };

    // Over the carousel's ends, so added after it.
    // A picture that did not come is asked for again the next time the banners are given.
    connect(ImageLoader::shared(), &ImageLoader::fetched, this, [this](const QUrl &url, bool ok) {
        // Success is handled by the callback given to loadImage; only a failure has to be cleared
        // here.
        if (ok)
            return;
        // The keys are raw link strings, so each is parsed just as it was for the request before
        // it is compared with the signal's URL.
        for (auto it = m_loading.begin(); it != m_loading.end(); ++it)
            if (QUrl(it.key(), QUrl::TolerantMode) == url) {
                it.value()->deleteLater();
                m_loading.erase(it);
                return;
            }
    });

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
    // Centred in the 36 pixel square: 9 + 18 + 9.
    m_leftBtn->setGeometry(9, 9, 18, 18);
    m_rightBtn->setGeometry(9, 9, 18, 18);
    m_leftBtn->show();
    m_rightBtn->show();
    // Resizes before this point were ignored by layoutStrip for want of a carousel, so the first
    // layout is made here.
    layoutStrip();
}

void TQBannerStripCell::leftClick()
{
    // An index of -1 is fine, the carousel wraps it. During a turn the current index is the one it
    // is heading for, so quick clicks add up.
    m_carousel->scrollToItemAtIndex(m_carousel->currentItemIndex() - 1, true);
}

void TQBannerStripCell::rightClick()
{
    m_carousel->scrollToItemAtIndex(m_carousel->currentItemIndex() + 1, true);
}

void TQBannerStripCell::reloadBanners()
{
    // Runs before the carousel reloads, so a picture delivered during the request is covered by
    // the full redraw that follows.
    loadPictures();
    m_carousel->reloadData();
}

QPixmap TQBannerStripCell::picture(int index) const
{
    return m_pictures.value(bannerIcon(index));
}

void TQBannerStripCell::loadPictures()
{
    // A set, so banners that share a link cause one request.
    QSet<QString> links;
    for (int i = 0; i < bannerCount(); ++i)
        links.insert(bannerIcon(i));
    m_pictures.removeIf([&](const auto &it) { return !links.contains(it.key()); });
    for (auto it = m_loading.begin(); it != m_loading.end();) {
        if (links.contains(it.key())) {
            ++it;
            continue;
        }
        delete it.value(); // the loader drops what it still had for it
        it = m_loading.erase(it);
    }
    const QSize size = m_geometry.imageSize;
    for (const QString &link : std::as_const(links)) {
        if (link.isEmpty() || m_pictures.contains(link) || m_loading.contains(link))
            continue;
        auto *standIn = new QWidget(this);
        standIn->hide();
        standIn->resize(size);
        // Entered before the request, so that the callback finds its entry even if it runs within
        // loadImage.
        m_loading.insert(link, standIn);
        // Service links may carry spaces or other characters that need escaping.
        ImageLoader::shared()->loadImage(standIn, QUrl(link, QUrl::TolerantMode),
                                         [this, link, size](const QPixmap &pm) {
                                             // Stretched to the banner's place once, both ways, so drawing it is a copy.
                                             const qreal ratio = devicePixelRatioF();
                                             // On a screen of ratio 2 a 524 x 180 banner becomes
                                             // 1048 x 360 pixels; setting the ratio on it makes it
                                             // measure 524 x 180 again.
                                             QPixmap scaled = pm.scaled(size * ratio, Qt::IgnoreAspectRatio,
                                                                        Qt::SmoothTransformation);
                                             scaled.setDevicePixelRatio(ratio);
                                             m_pictures.insert(link, scaled);
                                             if (QWidget *done = m_loading.take(link))
                                                 done->deleteLater();
                                             // Several banners may use this link, and the list may
                                             // have changed since the request, so the indexes are
                                             // looked up now.
                                             for (int i = 0; i < bannerCount(); ++i)
                                                 if (bannerIcon(i) == link)
                                                     m_carousel->reloadItem(i);
                                         });
    }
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
    // A negative inset widens the carousel: a row of 1000 with an inset of -200 gives 1200.
    const int w = m_geometry.fixedCarouselWidth > 0 ? m_geometry.fixedCarouselWidth
                                                    : width() - m_geometry.carouselRightInset;
    m_carousel->setGeometry(0, 0, w, qMax(0, height() - m_geometry.carouselBottom));
    m_leftSquare->setGeometry(0, m_geometry.squareTop, 36, 36);
    // Leaves 32 pixels free at the right: in a row of 1000 the square covers 932 to 967.
    m_rightSquare->setGeometry(width() - 32 - 36, m_geometry.squareTop, 36, 36);
    m_leftSquare->raise();
    m_rightSquare->raise();
}
