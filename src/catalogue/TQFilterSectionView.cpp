#include "catalogue/TQFilterSectionView.h"

#include "controls/TQButton.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"

namespace {
constexpr int kChipWidth = 120;
constexpr int kChipGap = 12;
} // namespace

TQFilterSectionView::TQFilterSectionView(QWidget *parent) : TQBaseView(parent)
{
    resize(500, 40);
    m_title = TQTool::unBorderEditTextField(this);
    m_title->setFont(TQTool::FontSize(14));
    m_title->setTextColor(QColor(100, 100, 100));
    m_title->setStringValue(QStringLiteral("会员类型"));
    m_selectedBtn = TQButton::buttonWithImage(
        QStringLiteral("icn_button_titlebar_close_normal"), this,
        [this](TQButton *) {
            // The chip stands for the choice: it goes with it.
            if (clearChoice)
                clearChoice();
        },
        false);
    m_selectedBtn->setObjectName(QStringLiteral("selectedBtn"));
    m_selectedBtn->setParent(this);
    m_selectedBtn->setImagePosition(TQButton::ImagePosition::ImageRight);
    m_selectedBtn->hide();
}

void TQFilterSectionView::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    layoutParts();
}

void TQFilterSectionView::layoutParts()
{
    // 100 wide, or as wide as the title's text needs where that is more ("采样率&比特深度").
    const int titleWidth = qMax(100, m_title->sizeHint().width());
    m_title->setGeometry(32, (height() - 20) / 2, titleWidth, 20);
    // 120 wide, or as wide as the chosen option's name and the close image need where that is
    // more ("Harbour Records"): it grows to the left, up to the title.
    const int right = width() - 32;
    const int room = right - (32 + titleWidth + kChipGap);
    const int chipWidth = qMax(kChipWidth, qMin(m_chipWidth, room));
    m_selectedBtn->setGeometry(right - chipWidth, (height() - 20) / 2, chipWidth, 20);
}

void TQFilterSectionView::setTitle(const QString &title)
{
    m_title->setStringValue(title);
    layoutParts();
}

void TQFilterSectionView::setSelectString(const QString &text)
{
    if (text.isEmpty()) {
        m_selectedBtn->hide();
        return;
    }
    TQTool::ButtonTitleColor(m_selectedBtn, text, QColor(171, 171, 171), Qt::AlignCenter, TQTool::FontSize(14));
    m_chipWidth = m_selectedBtn->sizeHint().width();
    layoutParts();
    m_selectedBtn->show();
}
