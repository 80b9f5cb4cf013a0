/*
 * Keeps a row of label children in step with a page count and colours them by the current page.
 * Each dot carries its page in a dynamic property, which both the colouring and the layout read
 * back, so neither depends on the order of the children.
 */
#include "controls/idle/CustomPageControl.h"

#include "foundation/ViewLayer.h"

#include <QLabel>

namespace {
const char kDotTag[] = "cwDotTag";
}

CustomPageControl::CustomPageControl(const QRect &frame, const QColor &normalColor, const QColor &currentImage, qint64,
                                     QWidget *parent)
    : QWidget(parent)
    , m_normalColor(normalColor)
    , m_currentColor(currentImage)
{
    setGeometry(frame);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

int CustomPageControl::tagOf(const QWidget *dot)
{
    return dot->property(kDotTag).toInt();
}

void CustomPageControl::setPageCount(qint64 count)
{
    m_pageCount = count;
    resetView();
    // Has to follow resetView(), whose new dots are green until this colours them.
    resetCurrentPageIndex(0);
}

void CustomPageControl::resetView()
{
    // Dots of an earlier count would otherwise lie under the new row and be coloured with it.
    qDeleteAll(findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly));
    for (qint64 i = 0; i < m_pageCount; ++i) {
        auto *dot = new QLabel(this);
        dot->setProperty(kDotTag, int(kTagBase + i));
        ViewLayer::setBackgroundColor(dot, Qt::green);
        // A child added to a parent that is already visible stays hidden until it is shown.
        dot->show();
    }
    layoutDots();
}

void CustomPageControl::resetCurrentPageIndex(qint64 index)
{
    m_currentIndex = index;
    // Page 2 has tag 102, and 102 - 100 matches index 2. An index without a dot leaves them all in
    // the normal colour.
    for (QLabel *dot : findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        ViewLayer::setBackgroundColor(dot, tagOf(dot) - kTagBase == index ? m_currentColor : m_normalColor);
}

void CustomPageControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutDots();
}

void CustomPageControl::layoutDots()
{
    for (QLabel *dot : findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        const int page = tagOf(dot) - kTagBase;
        // Dots start 40 apart, so page 2 is at x = 80.
        dot->setGeometry(page * (kDotSize + kDotGap), height() - kDotSize, kDotSize, kDotSize);
    }
}
