/*
 * Builds a 428 x 165 coupon card from two pictures and its labels. The constructor gives fixed
 * places to the parts that hang from the top edge, and resizeEvent() places the three labels that
 * depend on the card's height.
 */
#include "account/idle/TQCouponItem.h"

#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "platform/NSImage.h"

#include <QLabel>

namespace {
TQBaseTextField *oldCouponLabel(QWidget *parent, const QString &text, qreal size, const QColor &color)
{
    TQBaseTextField *label = TQTool::unBorderEditTextField(parent);
    label->setFont(TQTool::FontSize(size));
    label->setTextColor(color);
    label->setStringValue(text);
    return label;
}
} // namespace

TQCouponItem::TQCouponItem(QWidget *parent) : TQBaseView(parent)
{
    resize(428, 165);
    auto *back = new QLabel(this);
    back->setPixmap(NSImage::imageNamed(QStringLiteral("coupon_bg"), QSize(428, 160)));
    // The background starts 5 down and ends at 5 + 160 = 165, the card's height, so the badge at 0
    // sticks out 5 above it.
    back->setGeometry(0, 5, 428, 160);
    auto *badge = new QLabel(this);
    badge->setPixmap(NSImage::imageNamed(QStringLiteral("coupon_label"), QSize(36, 61)));
    badge->setGeometry(84, 0, 36, 61);
    const QColor kind(215, 158, 83), brown(200, 143, 64);
    m_leftName = oldCouponLabel(this, QStringLiteral("激活券"), 24, kind);
    m_activeTap = TQTapTextFeild::TapTextFeildNormalColor(brown, brown, kind, kind);
    m_activeTap->setParent(this);
    oldCouponLabel(this, QStringLiteral("CorawavePlus会员7天免费体验券"), 18, QColor(186, 122, 49))
        ->setGeometry(136, 32, 250, 18);
    auto *des = oldCouponLabel(this, QStringLiteral("激活后，可享受7天的免费体验CorawavePlus会员"), 14, brown);
    des->setWordWrap(true);
    des->setGeometry(136, 32 + 18 + 16, 250, 40);
    m_discountTime = oldCouponLabel(this, QStringLiteral("有效期：2018.09.03"), 10, brown);
}

void TQCouponItem::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    // At height 165 the name starts at (165 - 25) / 2 = 70 and the tap label at 70 + 25 + 6 = 101;
    // the date label starts at 110 and ends 15 above the bottom.
    const int kindTop = (height() - 25) / 2;
    m_leftName->setGeometry(30, kindTop, 73, 25);
    m_activeTap->setGeometry(28, kindTop + 25 + 6, 60, 18);
    m_discountTime->setGeometry(136, height() - 15 - 40, 250, 40);
}
