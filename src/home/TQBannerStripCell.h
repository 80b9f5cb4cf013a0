#pragma once
// What the two banner rows share: a wrapping carousel of banner images with a "previous" and a
// "next" button over its ends, and no header.
#include "home/TQCarouselView.h"
#include "home/TQRecommendBaseCell.h"

#include <QHash>
#include <QPixmap>

class TQButton;

class TQBannerStripCell : public TQRecommendBaseCell
{
    Q_OBJECT
public:
    struct Geometry
    {
        double itemWidth;       // the carousel's spacing unit
        QSize imageSize;        // each banner's view
        int carouselBottom;     // gap under the carousel
        int carouselRightInset; // < 0: the carousel is this much wider than the row
        int fixedCarouselWidth; // > 0: the carousel's width whatever the row's
        int squareTop;
        bool centreOnSelect;
    };

    TQBannerStripCell(const QRect &frame, const Geometry &geometry);

    // Banners have no header: the base set-up is not run.
    void initUI() override;

    TQCarouselView *carousel() const { return m_carousel; }
    TQButton *leftBtn() const { return m_leftBtn; }
    TQButton *rightBtn() const { return m_rightBtn; }
    void leftClick();
    void rightClick();

protected:
    virtual int bannerCount() const = 0;
    virtual QString bannerIcon(int index) const = 0;
    virtual void bannerClicked(int index) = 0;
    void reloadBanners();
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutStrip();
    // The banner's picture at its size, once it came; null before.
    QPixmap picture(int index) const;
    void loadPictures();

    Geometry m_geometry;
    // By the link they came from: a list given again keeps what came for it.
    QHash<QString, QPixmap> m_pictures;
    // Stand-ins of a picture's size for the loader, which decodes for them, by link.
    QHash<QString, QWidget *> m_loading;
    TQCarouselView *m_carousel = nullptr;
    QWidget *m_leftSquare = nullptr;
    QWidget *m_rightSquare = nullptr;
    TQButton *m_leftBtn = nullptr;
    TQButton *m_rightBtn = nullptr;
};
