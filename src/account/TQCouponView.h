#pragma once
// The coupon page's view: header "优惠券", the redeem row (code field and "兑换") and the grid
// of coupon cards, discount coupons first. Cards exist only for the coupons in sight.
#include "account/TQCouponModel.h"
#include "account/TQCouponViewItem.h"
#include "foundation/TQBaseView.h"

#include <QList>

class QLineEdit;
class QScrollArea;
class TQTapTextFeild;
class TQViewsInSight;

class TQCouponView : public TQBaseView, public TQCouponViewItemDelegate
{
    Q_OBJECT
public:
    explicit TQCouponView(QWidget *parent = nullptr);

    void setCouponArr(const QList<TQCouponModelPtr> &coupons);
    const QList<TQCouponModelPtr> &couponArr() const { return m_couponArr; }
    // Fetches both lists again: the grid empties, then shows each list as it comes.
    void setData();
    void exchangeCouponCode();
    void couponViewActive(const TQCouponModelPtr &coupon) override;

    // A new load of the lists; replies of any earlier load are dropped from then on, so a late
    // reply never adds its coupons a second time.
    quint64 beginLoad() { return ++m_load; }
    bool isCurrentLoad(quint64 load) const { return load == m_load; }

    QLineEdit *couponText() const { return m_couponText; }
    TQTapTextFeild *exchangeTile() const { return m_exchange; }
    // The cards there are now (the coupons in sight), in grid order.
    QList<TQCouponViewItem *> cards() const;
    // The card of coupon `index`, made now when it is out of sight.
    TQCouponViewItem *cardAt(int index) const;
    // Cards per row for a grid this wide.
    static int columnsForWidth(int width) { return qMax(1, (width - 64 + 30) / (428 + 30)); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void reloadData();
    void layoutCards();
    QRect frameOfCard(int index) const;

    QList<TQCouponModelPtr> m_couponArr;
    TQViewsInSight *m_sight = nullptr;
    QList<TQCouponViewItem *> m_spare; // cards out of sight, for the next ones in sight
    quint64 m_load = 0;
    QWidget *m_header = nullptr;
    QWidget *m_headerLine = nullptr;
    QWidget *m_redeem = nullptr;
    QLineEdit *m_couponText = nullptr;
    TQTapTextFeild *m_exchange = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_grid = nullptr;
};
