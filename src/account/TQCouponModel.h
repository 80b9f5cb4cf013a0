#pragma once
// One coupon of the service's lists. A discount coupon carries a rate; one without is an
// experience coupon, whichever list it came from.
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class TQCouponModel
{
public:
    qint64 couponId = 0;
    QString createdDate;
    QString introduction;
    std::optional<QString> discountRate; // present on discount coupons only
    QString discountRateText;
    qint64 grade = 0;
    QString gradeName;
    QString title;
    QString useEndDate; // shown as sent
    qint8 type = 0;

    bool isDiscount() const { return discountRate.has_value(); }

    static std::shared_ptr<TQCouponModel> CouponModelWithDict(const QJsonObject &dict);
    // The records of a reply's "items", in order; none when absent.
    static QList<std::shared_ptr<TQCouponModel>> CouponModelsWithDict(const QJsonValue &items);
};

using TQCouponModelPtr = std::shared_ptr<TQCouponModel>;
