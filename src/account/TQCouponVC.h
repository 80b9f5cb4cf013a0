#pragma once
// The coupon page: the user's usable coupons, redeeming a code, activating an experience coupon.
#include "foundation/TQViewController.h"

class TQCouponView;

class TQCouponVC : public TQViewController
{
    Q_OBJECT
public:
    TQCouponVC();
    TQCouponView *couponView() const { return m_couponView; }

protected:
    void viewDidLoad() override;

private:
    // The first load: both lists, shown together.
    void setData();

    TQCouponView *m_couponView = nullptr;
    QString m_shownFor; // the user whose coupons the page asked for
};
