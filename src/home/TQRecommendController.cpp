/*
 * Runs the home page: loading the view builds the row view and sends one request, whose reply is
 * parsed and handed to that view. Both outcomes hide the progress display and emit
 * homeDataHandled.
 */
#include "home/TQRecommendController.h"

#include "foundation/ViewConstraints.h"
#include "home/HomeLog.h"
#include "net/TQHttpTool.h"
#include "platform/TQProgressHUD.h"

#include <QDebug>

TQRecommendController::TQRecommendController() = default;

void TQRecommendController::viewDidLoad()
{
    TQMainBaseController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TQRecommendControllerView"));
    // The view must exist before the request, because showReply uses it without a null check.
    setUI();
    request_HomeData();
}

void TQRecommendController::setUI()
{
    m_recommendView = new TQRecommendView;
    ViewConstraints::pinEdges(m_recommendView, view());
}

void TQRecommendController::request_HomeData()
{
    m_hud = TQProgressHUD::showHUDAddedTo(view(), true);
    TQHttpTool::request_HomeDataSuccess(
        [this](const QJsonObject &reply) {
            // The page is filled before the signal goes out, so listeners find the new rows in
            // place.
            showReply(reply);
            emit homeDataHandled(true);
        },
        [this](const HTTPError &e) {
            qCDebug(cwHome) << "home request failed" << e.description;
            hideHUD();
            emit homeDataHandled(false);
        },
        this);
}

void TQRecommendController::hideHUD()
{
    // The QPointer turns null if the display has already been destroyed.
    if (m_hud)
        m_hud->hideAnimated(true, 1000);
}

void TQRecommendController::showReply(const QJsonObject &reply)
{
    hideHUD();
    const TQHomePageData page = TQHomePageData::fromReply(reply);
    m_recommendView->setLayoutNames(page.layoutNames);
    m_recommendView->setRecommendData(page.recommendData);
}
