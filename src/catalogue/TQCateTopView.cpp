/*
 * Builds the header from a thin line on top and a left container with a fixed label and a
 * clickable text. The text starts empty and is filled by setTagName; its click runs chooseCate,
 * which has the page manager remove the page. Only the line follows the header's width, as the
 * container stays 600 wide.
 */
#include "catalogue/TQCateTopView.h"

#include "controls/TQButton.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"

TQCateTopView::TQCateTopView(QWidget *parent) : QWidget(parent)
{
    m_line = TQTool::splitLine(this);
    ViewLayer::setBackgroundColor(m_line, QColor(255, 255, 255, 38));
    m_leftNormalView = new QWidget(this);
    TQBaseTextField *title = TQTool::unBorderEditTextField(m_leftNormalView);
    title->setStringValue(QStringLiteral("音乐类别 :"));
    title->setFont(TQTool::FontSize(14));
    title->setTextColor(QColor(171, 171, 171));
    // Centres a 14 high label in the 78 high header the result page gives: y is 32.
    title->setGeometry(32, (78 - 14) / 2, 70, 14);
    m_choosedBtn = TQButton::buttonWithTitle(
        QStringLiteral(""), this, [this](TQButton *) { chooseCate(); }, false, Qt::AlignLeft | Qt::AlignVCenter,
        TQButton::accentColor(), TQTool::FontSize(14), true);
    m_choosedBtn->setObjectName(QStringLiteral("choosedBtn"));
    m_choosedBtn->setParent(m_leftNormalView);
    // Starts 4 past the label: 32 + 70 + 4 = 106.
    m_choosedBtn->setGeometry(title->geometry().right() + 1 + 4, 33, 200, 14);
}

void TQCateTopView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_line->setGeometry(0, 0, width(), 1);
    m_leftNormalView->setGeometry(0, 0, 600, height());
}

void TQCateTopView::setTagName(const std::optional<QString> &tagName)
{
    // A search from the filter bar brings no name, so the text of the first search stays.
    if (!tagName)
        return;
    TQTool::ButtonTitleColor(m_choosedBtn, *tagName, TQButton::accentColor(), Qt::AlignLeft | Qt::AlignVCenter,
                             TQTool::FontSize(14));
}

void TQCateTopView::chooseCate()
{
    TQInterfaceSkipManager::shared()->removeAboverVC();
}
