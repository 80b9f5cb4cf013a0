#pragma once
// A coupon card of the coupon grid, 428 x 162: the kind at the left, title, description and end
// of validity at the right; an experience coupon also has a badge and "点击激活".
#include "account/TQCouponModel.h"

#include <QWidget>

class QLabel;
class TQBaseTextField;
class TQTapTextFeild;

class TQCouponViewItemDelegate
{
public:
    virtual ~TQCouponViewItemDelegate() = default;
    virtual void couponViewActive(const TQCouponModelPtr &coupon) = 0;
};

class TQCouponViewItem : public QWidget
{
    Q_OBJECT
public:
    explicit TQCouponViewItem(QWidget *parent = nullptr);

    void setCouponModel(const TQCouponModelPtr &coupon);
    TQCouponModelPtr couponModel() const { return m_couponModel; }
    void setDelegate(TQCouponViewItemDelegate *delegate) { m_delegate = delegate; }
    void activeTapPress();

    TQBaseTextField *leftName() const { return m_leftName; }
    TQBaseTextField *discountName() const { return m_discountName; }
    TQBaseTextField *discountDes() const { return m_discountDes; }
    TQBaseTextField *discountTime() const { return m_discountTime; }
    TQTapTextFeild *activeTap() const { return m_activeTap; }
    QLabel *experienceView() const { return m_experienceView; }

private:
    void setUI();

    TQCouponModelPtr m_couponModel;
    TQCouponViewItemDelegate *m_delegate = nullptr; // the coupon view, which outlives its cards
    QLabel *m_backImageView = nullptr;
    QLabel *m_experienceView = nullptr;
    TQBaseTextField *m_discountName = nullptr;
    TQTapTextFeild *m_activeTap = nullptr;
    TQBaseTextField *m_leftName = nullptr;
    TQBaseTextField *m_discountDes = nullptr;
    TQBaseTextField *m_discountTime = nullptr;
    TQBaseTextField *m_hiresMark = nullptr;
};
