#pragma once
// The member window: the service's member page, told who the user is through the script bridge
// ("sendMemberData"), and telling the application how a payment ended ("getPayStatus", posted
// as "PayResult", once; the window then closes).
#include "account/TQWebPageWC.h"

#include <QVariant>

class YWebJSBridge;

class TQMemberWC : public TQWebPageWC
{
    Q_OBJECT
public:
    explicit TQMemberWC(const QString &windowNibName = QStringLiteral("TQMemberWC"));

    YWebJSBridge *bridge() const { return m_bridge; }
    void initWebJSBridge();

    // YES exactly for an object whose "status" is the text "success".
    static bool payResultOf(const QVariant &data);

protected:
    void windowDidLoad() override;
    bool keepsTitle() const override { return true; }

private:
    YWebJSBridge *m_bridge = nullptr;
    bool m_reported = false; // "getPayStatus" has been taken once
};
