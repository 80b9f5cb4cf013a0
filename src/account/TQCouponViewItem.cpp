/*
 * Draws one coupon card and reports a tap on its activation button. The constructor creates the
 * labels once, at fixed places and with sample texts; setCouponModel then replaces the texts that
 * depend on the coupon and shows or hides the parts only experience coupons have. A tap goes to
 * the delegate with the coupon held at that moment, so a reused card reports its current coupon.
 * The background and the small mark at the lower left are the same for all coupons.
 */
#include "account/TQCouponViewItem.h"

#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "platform/NSImage.h"

#include <QLabel>

namespace {
constexpr int kCardHeight = 162;

// Callers pass only the horizontal alignment; vertical centring is added here. The frame is in the
// card's own coordinates.
TQBaseTextField *couponLabel(QWidget *parent, const QString &text, qreal size, const QColor &color,
                             Qt::Alignment alignment, const QRect &frame)
{
    TQBaseTextField *label = TQTool::unBorderEditTextField(parent);
    label->setFont(TQTool::FontSize(size));
    label->setTextColor(color);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setStringValue(text);
    label->setGeometry(frame);
    return label;
}

// A label keeps its text when handed a null one; a missing value shows as empty.
QString couponShown(const QString &text)
{
    // The texts come from couponText, which gives a null string for a missing field. Without this,
    // a reused card would go on showing the previous coupon's title or description.
    return text.isNull() ? QStringLiteral("") : text;
}
} // namespace

TQCouponViewItem::TQCouponViewItem(QWidget *parent) : QWidget(parent)
{
    resize(428, kCardHeight);
    setUI();
}

void TQCouponViewItem::setUI()
{
    // Created first, so that it lies beneath the parts that follow: later siblings are drawn on
    // top.
    m_backImageView = new QLabel(this);
    m_backImageView->setPixmap(NSImage::imageNamed(QStringLiteral("coupon_bg"), QSize(428, 160)));
    m_backImageView->setGeometry(0, 5, 428, 160);
    m_experienceView = new QLabel(this);
    m_experienceView->setObjectName(QStringLiteral("experienceView"));
    m_experienceView->setPixmap(NSImage::imageNamed(QStringLiteral("coupon_label"), QSize(36, 61)));
    m_experienceView->setGeometry(84, 0, 36, 61);

    // Centres the 25-pixel kind label on the card: (162 - 25) / 2 = 68. The button below hangs on
    // the same value and starts at 68 + 25 + 6 = 99.
    const int kindTop = (kCardHeight - 25) / 2;
    m_leftName = couponLabel(this, QStringLiteral("激活券"), 24, QColor(215, 158, 83), Qt::AlignHCenter,
                             QRect(10, kindTop, 110, 25));
    m_leftName->setObjectName(QStringLiteral("leftName"));

    const QColor tile(224, 183, 108), tileText(215, 158, 83);
    m_activeTap = TQTapTextFeild::TapTextFeildNormalColor(tile, tile, tileText, tileText);
    // The factory is given no parent, so the button is attached to the card here, which also makes
    // the card its owner.
    m_activeTap->setParent(this);
    m_activeTap->setObjectName(QStringLiteral("activeTap"));
    m_activeTap->setStringValue(QStringLiteral("点击激活"));
    m_activeTap->setTapFont(TQTool::FontSize(10));
    m_activeTap->setGeometry(32, kindTop + 25 + 6, 60, 18);
    ViewLayer::setCornerRadius(m_activeTap, 8);
    m_activeTap->setTapDown([this](TQTapTextFeild *) { activeTapPress(); });

    const QColor brown(200, 143, 64);
    m_hiresMark = couponLabel(this, QStringLiteral("CorawaveHi-Res音乐"), 10, brown, Qt::AlignLeft,
                              QRect(20, kCardHeight - 15 - 10, 95, 10));
    m_discountName = couponLabel(this, QStringLiteral("CorawavePlus会员7天免费体验券"), 18, QColor(186, 122, 49),
                                 Qt::AlignLeft, QRect(136, 32, 250, 18));
    m_discountName->setObjectName(QStringLiteral("discountName"));
    // Starts 16 pixels below the title, at 32 + 18 + 16 = 66, and is 40 high for wrapped text. It
    // ends at 106, clear of the validity line at 162 - 15 - 10 = 137.
    m_discountDes = couponLabel(this, QStringLiteral("激活后，可享受7天的免费体验CorawavePlus会员"), 14, brown,
                                Qt::AlignLeft, QRect(136, 32 + 18 + 16, 250, 40));
    m_discountDes->setObjectName(QStringLiteral("discountDes"));
    m_discountDes->setWordWrap(true);
    m_discountTime = couponLabel(this, QStringLiteral("有效期：2018.09.03"), 10, brown, Qt::AlignLeft,
                                 QRect(136, kCardHeight - 15 - 10, 250, 10));
    m_discountTime->setObjectName(QStringLiteral("discountTime"));
}

void TQCouponViewItem::setCouponModel(const TQCouponModelPtr &coupon)
{
    // Cards are reused for other coupons: every part is set each time.
    m_couponModel = coupon;
    // A null coupon is stored but leaves the drawn texts alone; activeTapPress then does nothing.
    if (!coupon)
        return;
    m_discountTime->setStringValue(QStringLiteral("有效期:%1").arg(coupon->useEndDate));
    // The rate is dereferenced only when isDiscount() has confirmed it is there. A rate of "8.5"
    // reads "8.5折券".
    m_leftName->setStringValue(coupon->isDiscount() ? QStringLiteral("%1折券").arg(*coupon->discountRate)
                                                    : QStringLiteral("激活券"));
    // Set both ways each time, since the card may last have shown a coupon of the other kind.
    m_activeTap->setVisible(!coupon->isDiscount());
    m_experienceView->setVisible(!coupon->isDiscount());
    m_discountName->setStringValue(couponShown(coupon->title));
    m_discountDes->setStringValue(couponShown(coupon->introduction));
}

void TQCouponViewItem::activeTapPress()
{
    // A card can exist before it is given a delegate or a coupon, so both are tested.
    if (m_delegate && m_couponModel)
        m_delegate->couponViewActive(m_couponModel);
}
