/*
 * Sets up the coupon page and fills its view for the current user. Loading asks for the discount
 * coupons first and for the experience coupons once those have arrived, then hands the view one
 * joined list. The load number lives in the view, so a reload started there, after a redeemed
 * code, also outdates replies still awaited here. Login and logout notifications start a new load
 * only when the user id differs from the one last asked for.
 */
#include "account/TQCouponVC.h"

#include "account/TQCouponView.h"
#include "foundation/TQUserManager.h"
#include "net/TQHttpTool.h"
#include "platform/NSNotificationCenter.h"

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
    // Needs m_couponView, whose load counter it uses at once.
    setData();
    // The coupons are the user's: another user's (or nobody's) page starts again. A login of the
    // same user (after activating a coupon) keeps what is shown.
    auto *center = NSNotificationCenter::defaultCenter();
    for (const char *name : {"LoginSuccess", "LogoutSuccess"})
        center->addObserver(this, QString::fromLatin1(name), [this](const NSNotification &) {
            // m_shownFor is the id at the time of the last request, so this compares the present
            // user with the one whose coupons were asked for.
            if (TQUserManager::shared()->getUserInfo()->coraWaveId == m_shownFor)
                return;
            // Replies for the previous user are outdated before the grid is emptied; setData then
            // takes a further number for the new load.
            m_couponView->beginLoad();
            m_couponView->setCouponArr({});
            setData();
        });
}

void TQCouponVC::setData()
{
    m_shownFor = TQUserManager::shared()->getUserInfo()->coraWaveId;
    // The replies may come after the view is gone, so the callbacks hold a guarded pointer and
    // test it before each use.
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
            // Copied into both inner callbacks, as this list must last until the second request
            // has succeeded or failed. If the first request fails, the second is not sent and the
            // grid stays as it was.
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
