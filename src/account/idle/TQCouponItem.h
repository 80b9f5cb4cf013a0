// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// The earlier coupon card, with fixed sample texts; no page shows it, and setting a coupon
// only keeps the record.
#include "account/TQCouponModel.h"
#include "foundation/TQBaseView.h"

class TQCouponItem : public TQBaseView
{
    Q_OBJECT
public:
    explicit TQCouponItem(QWidget *parent = nullptr);
    void setCouponModel(const TQCouponModelPtr &coupon) { m_couponModel = coupon; }
    TQCouponModelPtr couponModel() const { return m_couponModel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TQCouponModelPtr m_couponModel;
    QWidget *m_leftName = nullptr;
    QWidget *m_activeTap = nullptr;
    QWidget *m_discountTime = nullptr;
};
