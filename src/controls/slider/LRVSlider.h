#pragma once
// A horizontal slider whose knob and bar are drawn from images by its cell; value, range and
// tracking are the standard slider's.
#include <QPixmap>
#include <QSlider>
#include <memory>

class NSSliderCell;
class LRVSliderCell;
class TQHoverTracker;

class LRVSlider : public QSlider
{
    Q_OBJECT
public:
    // With the standard cell; awakeFromNib() swaps in an image cell.
    explicit LRVSlider(QWidget *parent = nullptr);
    LRVSlider(const QPixmap &knob, const QPixmap &barFill, const QPixmap &barFillBeforeKnob, const QPixmap &barLeftAge,
              const QPixmap &barRightAge, QWidget *parent = nullptr);
    ~LRVSlider() override;

    // Replaces a cell that is not an image cell by a new one without images.
    void awakeFromNib();

    NSSliderCell *cell() const { return m_cell.get(); }
    void setCell(std::unique_ptr<NSSliderCell> cell);

    // Forwarded to the image cell; they touch only the named image. Getters answer a null
    // image while the cell is not an image cell.
    QPixmap knobImage() const;
    void setKnobImage(const QPixmap &image);
    QPixmap barFillImage() const;
    void setBarFillImage(const QPixmap &image);
    QPixmap barFillBeforeKnobImage() const;
    void setBarFillBeforeKnobImage(const QPixmap &image);
    QPixmap barLeftAgeImage() const;
    void setBarLeftAgeImage(const QPixmap &image);
    QPixmap barRightAgeImage() const;
    void setBarRightAgeImage(const QPixmap &image);

    qreal currentValue = 0;

    // The standard drawing the cells fall back to.
    void drawStandardBar(QPainter *painter);
    void drawStandardKnob(QPainter *painter);
    QRect barRectangle() const;
    QRect knobRectangle() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void trackHover();
    LRVSliderCell *imageCell() const;

    std::unique_ptr<NSSliderCell> m_cell;
    TQHoverTracker *m_hover = nullptr;
};
