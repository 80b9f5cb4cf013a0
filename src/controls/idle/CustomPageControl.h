// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// Page dots: one small square per page in a row from the bottom-left corner, the current page's
// in one colour and the others in a second. Shows only; takes no clicks.
#include <QColor>
#include <QWidget>

class CustomPageControl : public QWidget
{
    Q_OBJECT
public:
    // The page count is not applied: there are no dots until setPageCount().
    CustomPageControl(const QRect &frame, const QColor &normalColor, const QColor &currentImage, qint64 pageCount,
                      QWidget *parent = nullptr);

    // Replaces the dots (the old row goes) and marks page 0.
    void setPageCount(qint64 count);
    qint64 pageCount() const { return m_pageCount; }
    void resetView();
    void resetCurrentPageIndex(qint64 index);

    // Stored only; the dots change at the next resetCurrentPageIndex().
    void setCurrentIndex(qint64 index) { m_currentIndex = index; }
    qint64 currentIndex() const { return m_currentIndex; }
    void setNormalColor(const QColor &color) { m_normalColor = color; }
    QColor normalColor() const { return m_normalColor; }
    void setCurrentColor(const QColor &color) { m_currentColor = color; }
    QColor currentColor() const { return m_currentColor; }

    // A dot's tag: 100 + its page.
    static constexpr int kTagBase = 100;
    static constexpr int kDotSize = 10;
    static constexpr int kDotGap = 30;
    static int tagOf(const QWidget *dot);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutDots();

    QColor m_normalColor;
    QColor m_currentColor;
    qint64 m_currentIndex = 0;
    qint64 m_pageCount = 0;
};
