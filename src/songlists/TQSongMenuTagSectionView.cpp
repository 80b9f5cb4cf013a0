/*
 * Draws a group title with a thin line near its bottom edge, and places both again on each resize.
 */
#include "songlists/TQSongMenuTagSectionView.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"

TQSongMenuTagSectionView::TQSongMenuTagSectionView(const QRect &frame, QWidget *parent) : TQBaseView(frame, parent)
{
    m_wholeTagName = TQTool::unBorderEditTextField(this);
    // A starting text, which a caller can replace through wholeTagName().
    m_wholeTagName->setStringValue(QStringLiteral("场景"));
    m_wholeTagName->setFont(TQTool::FontSize(14));
    m_wholeTagName->setTextColor(QColor(171, 171, 171));
    m_wholeTagName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_line = TQTool::splitLine(this);
    ViewLayer::setBackgroundColor(m_line, QColor(255, 255, 255, 38));
    setGeometry(frame);
}

void TQSongMenuTagSectionView::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    // Taller than its 14 points so the glyphs are not clipped; centred all the same.
    m_wholeTagName->setGeometry(0, (height() - 20) / 2, 200, 20);
    // Leaves one pixel row free below: at height 40 the line is at y 38.
    m_line->setGeometry(0, height() - 2, width(), 1);
}
