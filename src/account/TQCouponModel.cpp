/*
 * Turns the coupon records of a service reply into shared TQCouponModel objects. The list method
 * passes each object entry to the single-record method, which reads the fields through two
 * tolerant helpers, so a missing or mistyped field gets a default and the coupon is kept. Whether
 * a rate was found here decides isDiscount() later.
 */
#include "account/TQCouponModel.h"

namespace {
// Numbers and number texts alike: the service sends ids either way.
qint64 couponWholeNumber(const QJsonValue &v)
{
    // A number with a fraction, such as 7.5, is not representable as an integer and gives 0.
    if (v.isDouble())
        return v.toInteger();
    // " 42 " gives 42; "abc" or an overflowing text gives 0, the same as a missing field.
    if (v.isString())
        return v.toString().trimmed().toLongLong();
    return 0;
}

QString couponText(const QJsonValue &v)
{
    // A number is not turned into text here: it gives a null string, like a missing field.
    return v.isString() ? v.toString() : QString();
}
} // namespace

std::shared_ptr<TQCouponModel> TQCouponModel::CouponModelWithDict(const QJsonObject &d)
{
    auto m = std::make_shared<TQCouponModel>();
    m->couponId = couponWholeNumber(d.value(QStringLiteral("couponId")));
    m->createdDate = couponText(d.value(QStringLiteral("createdDate")));
    m->introduction = couponText(d.value(QStringLiteral("introduction")));
    const QJsonValue rate = d.value(QStringLiteral("discountRate"));
    // An empty text still counts as a rate; null or a missing key leaves the optional unset, which
    // makes an experience coupon. The number 8.5 becomes "8.5".
    if (rate.isString())
        m->discountRate = rate.toString();
    else if (rate.isDouble())
        m->discountRate = QString::number(rate.toDouble());
    m->discountRateText = couponText(d.value(QStringLiteral("discountRateText")));
    m->grade = couponWholeNumber(d.value(QStringLiteral("grade")));
    m->gradeName = couponText(d.value(QStringLiteral("gradeName")));
    m->title = couponText(d.value(QStringLiteral("title")));
    m->useEndDate = couponText(d.value(QStringLiteral("useEndDate")));
    m->type = qint8(couponWholeNumber(d.value(QStringLiteral("type"))));
    return m;
}

QList<std::shared_ptr<TQCouponModel>> TQCouponModel::CouponModelsWithDict(const QJsonValue &items)
{
    QList<std::shared_ptr<TQCouponModel>> out;
    // Anything but an array reads as an empty one, and entries that are no objects are skipped, so
    // the result can be shorter than the array.
    for (const QJsonValue &v : items.toArray())
        if (v.isObject())
            out.append(CouponModelWithDict(v.toObject()));
    return out;
}
