/*
 * Shows a centred white time text on grey and, on its first show inside another window, has that
 * window backed in the same grey.
 */
#include "player/bar/TQTimeView.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "player/bar/TQSliderPopView.h"

TQTimeView::TQTimeView(QWidget *parent) : TQBaseView(parent)
{
    ViewLayer::setBackgroundColor(this, QColor(100, 100, 100));

    m_timeTextField = TQTool::unBorderEditTextField(this);
    m_timeTextField->setStringValue(QStringLiteral("03:00"));
    m_timeTextField->setFont(TQTool::FontSize(14));
    QPalette lp = m_timeTextField->palette();
    lp.setColor(QPalette::WindowText, Qt::white);
    m_timeTextField->setPalette(lp);
    m_timeTextField->setAlignment(Qt::AlignCenter);
}

void TQTimeView::showEvent(QShowEvent *event)
{
    TQBaseView::showEvent(event);
    // Left edge, 60 x 14, centred vertically.
    m_timeTextField->setGeometry(0, (height() - 14) / 2, 60, 14);
    // With no host, window() is the view itself; the flag then stays false, so a later show inside
    // a host still installs the backing, and just once.
    if (!m_backInstalled && window() != this) {
        m_backInstalled = true;
        TQSliderPopView::installBehind(window(), QColor(100, 100, 100));
    }
}
