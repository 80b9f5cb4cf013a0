/*
 * Paints through a cell object that the slider owns, while value, range and dragging stay with
 * QSlider. paintEvent asks the style for the groove and handle rectangles and hands them to the
 * cell. A plain cell calls back into drawStandardBar and drawStandardKnob, so the style does the
 * drawing; an image cell draws its pixmaps instead.
 */
#include "controls/slider/LRVSlider.h"

#include "controls/ControlsLog.h"
#include "controls/TQHoverTracker.h"
#include "controls/slider/LRVSliderCell.h"

#include <QCursor>
#include <QPainter>
#include <QStyleOptionSlider>

LRVSlider::LRVSlider(QWidget *parent) : QSlider(Qt::Horizontal, parent)
{
    setCell(std::make_unique<NSSliderCell>());
    trackHover();
}

LRVSlider::LRVSlider(const QPixmap &knob, const QPixmap &barFill, const QPixmap &barFillBeforeKnob,
                     const QPixmap &barLeftAge, const QPixmap &barRightAge, QWidget *parent)
    : QSlider(Qt::Horizontal, parent)
{
    setCell(std::make_unique<LRVSliderCell>(knob, barFill, barFillBeforeKnob, barLeftAge, barRightAge));
    trackHover();
}

// Defined here, where the cell's class is complete, as unique_ptr needs that to delete it.
LRVSlider::~LRVSlider() = default;

void LRVSlider::trackHover()
{
    m_hover = new TQHoverTracker(this, [this](bool entered) {
        if (!entered)
            return;
        // The callback gets only a flag, so the position is read from the global cursor.
        const QPoint p = window() ? mapFromGlobal(QCursor::pos()) : QPoint();
        qCDebug(cwControls) << "slider entered at" << p;
    });
}

void LRVSlider::setCell(std::unique_ptr<NSSliderCell> cell)
{
    // The old cell is destroyed here, so pointers from cell() go dead. Null is allowed: painting
    // then falls back to QSlider's own and the image getters answer null images.
    m_cell = std::move(cell);
    // Without its slider the plain cell draws nothing, and the image cell would read value and
    // range as 0.
    if (m_cell)
        m_cell->setControlView(this);
    update();
}

void LRVSlider::awakeFromNib()
{
    if (m_cell && !dynamic_cast<LRVSliderCell *>(m_cell.get())) {
        // Nothing carries over from the replaced cell.
        setCell(std::make_unique<LRVSliderCell>());
        // A slider at 150 in 0 to 200 is first clamped to 99, then set to 0, so valueChanged can
        // fire twice.
        setRange(0, 99);
        setValue(0);
    }
}

LRVSliderCell *LRVSlider::imageCell() const
{
    return dynamic_cast<LRVSliderCell *>(m_cell.get());
}

// The setter assigns the field directly; the cell's own setBarFillImage would also fill an unset
// partner image.
#define CW_SLIDER_IMAGE(getter, setter, field)               \
    QPixmap LRVSlider::getter() const                        \
    {                                                        \
        return imageCell() ? imageCell()->field : QPixmap(); \
    }                                                        \
    void LRVSlider::setter(const QPixmap &image)             \
    {                                                        \
        if (LRVSliderCell *c = imageCell()) {                \
            c->field = image;                                \
            update();                                        \
        }                                                    \
    }
CW_SLIDER_IMAGE(knobImage, setKnobImage, knobImage)
CW_SLIDER_IMAGE(barFillImage, setBarFillImage, barFillImage)
CW_SLIDER_IMAGE(barFillBeforeKnobImage, setBarFillBeforeKnobImage, barFillBeforeKnobImage)
CW_SLIDER_IMAGE(barLeftAgeImage, setBarLeftAgeImage, barLeftAgeImage)
CW_SLIDER_IMAGE(barRightAgeImage, setBarRightAgeImage, barRightAgeImage)
#undef CW_SLIDER_IMAGE

static QStyleOptionSlider optionFor(const LRVSlider *slider)
{
    QStyleOptionSlider opt;
    opt.initFrom(slider);
    // No part is chosen here; the draw methods below add the one they want.
    opt.subControls = QStyle::SC_None;
    opt.activeSubControls = QStyle::SC_None;
    opt.orientation = slider->orientation();
    opt.maximum = slider->maximum();
    opt.minimum = slider->minimum();
    opt.tickPosition = slider->tickPosition();
    opt.tickInterval = slider->tickInterval();
    opt.upsideDown = slider->invertedAppearance();
    opt.direction = slider->layoutDirection();
    // Differs from value() during a drag with tracking off; the handle follows this one.
    opt.sliderPosition = slider->sliderPosition();
    opt.sliderValue = slider->value();
    opt.singleStep = slider->singleStep();
    opt.pageStep = slider->pageStep();
    return opt;
}

QRect LRVSlider::barRectangle() const
{
    QStyleOptionSlider opt = optionFor(this);
    return style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
}

QRect LRVSlider::knobRectangle() const
{
    QStyleOptionSlider opt = optionFor(this);
    return style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
}

void LRVSlider::drawStandardBar(QPainter *painter)
{
    QStyleOptionSlider opt = optionFor(this);
    opt.subControls = QStyle::SC_SliderGroove;
    style()->drawComplexControl(QStyle::CC_Slider, &opt, painter, this);
}

void LRVSlider::drawStandardKnob(QPainter *painter)
{
    QStyleOptionSlider opt = optionFor(this);
    opt.subControls = QStyle::SC_SliderHandle;
    style()->drawComplexControl(QStyle::CC_Slider, &opt, painter, this);
}

void LRVSlider::paintEvent(QPaintEvent *event)
{
    if (!m_cell) {
        QSlider::paintEvent(event);
        return;
    }
    // Opened only past the fallback, since QSlider::paintEvent opens its own painter on this
    // widget.
    QPainter p(this);
    // Bar first, then knob, as the standard slider draws them.
    m_cell->drawBarInside(&p, QRectF(barRectangle()), false);
    m_cell->drawKnob(&p, QRectF(knobRectangle()));
}
