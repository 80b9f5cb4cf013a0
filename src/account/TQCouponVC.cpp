#include "account/TQCouponVC.h"

#include "account/TQCouponView.h"
#include "net/TQHttpTool.h"

#include <QPointer>
#include <QVBoxLayout>

TQCouponVC::TQCouponVC() = default;

void TQCouponVC::viewDidLoad()
{
    TQViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TQCouponVCView"));
    m_couponView = new TQCouponView(view());
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_couponView);
    setData();
}

void TQCouponVC::setData()
{
    QPointer<TQCouponView> v(m_couponView);
    const quint64 load = v->beginLoad();
    const auto items = [](const QJsonObject &reply) {
        return TQCouponModel::CouponModelsWithDict(
            reply.value(QStringLiteral("content")).toObject().value(QStringLiteral("items")));
    };
    TQHttpTool::request_GetCouponsGrade(
        0,
        [v, load, items](const QJsonObject &reply) {
            if (!v || !v->isCurrentLoad(load))
                return;
            const QList<TQCouponModelPtr> discount = items(reply);
            TQHttpTool::request_GetExperienceCouponsSuccess(
                [v, load, items, discount](const QJsonObject &reply) {
                    if (v && v->isCurrentLoad(load))
                        v->setCouponArr(discount + items(reply));
                },
                // The discount coupons that came still show.
                [v, load, discount](const HTTPError &) {
                    if (v && v->isCurrentLoad(load))
                        v->setCouponArr(discount);
                },
                v);
        },
        [](const HTTPError &) {}, v);
}
