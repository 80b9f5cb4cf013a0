#include "account/TQMemberWC.h"

#include "account/AccountLog.h"
#include "controls/web/YWebJSBridge.h"
#include "controls/web/YWebView.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQUserManager.h"
#include "platform/NSNotificationCenter.h"

TQMemberWC::TQMemberWC(const QString &windowNibName) : TQWebPageWC(windowNibName)
{
}

void TQMemberWC::windowDidLoad()
{
    TQWebPageWC::windowDidLoad();
    window()->setTitle(QStringLiteral("会员"));
    initWebJSBridge();
    // No user id in the request: the page learns the user through the bridge only.
    loadUrl(QUrl(TQAppConfig::apiBaseURL() + QStringLiteral("streaming_pc/members_area/v1/mac")));
}

void TQMemberWC::initWebJSBridge()
{
    if (m_bridge)
        return;
    m_bridge = YWebJSBridge::bridgeForWebView(webView());
    const QString id = TQUserManager::shared()->getUserInfo()->coraWaveId;
    // Held by the bridge until the page's side is up, then delivered once.
    m_bridge->callHandler(QStringLiteral("sendMemberData"), QVariantMap{{QStringLiteral("corawaveId"), id}});
    m_bridge->registerHandler(QStringLiteral("getPayStatus"), [this](const QVariant &data, const auto &) {
        // The first report decides and closes the window; the page stays in it and may go on
        // calling, but no later call is a payment of this window (each would be one more alert
        // or membership refresh in the sidebar).
        if (m_reported) {
            qCDebug(cwAccount, "member page: a later payment report ignored");
            return;
        }
        m_reported = true;
        const bool ok = payResultOf(data);
        NSNotificationCenter::defaultCenter()->postNotificationName(QStringLiteral("PayResult"), nullptr,
                                                                    {{QStringLiteral("payResult"), ok}});
        closeKeepingPage();
    });
}

bool TQMemberWC::payResultOf(const QVariant &data)
{
    if (data.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariant status = data.toMap().value(QStringLiteral("status"));
    return status.typeId() == QMetaType::QString && status.toString() == QLatin1String("success");
}
