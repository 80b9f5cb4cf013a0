#pragma once
// The register window: loads the service's register page by itself; the page ends in a login.
#include "account/TQLoginPageWC.h"

class TQRegisterWC : public TQLoginPageWC
{
    Q_OBJECT
public:
    explicit TQRegisterWC(const QString &windowNibName = QStringLiteral("TQRegisterWC"));

protected:
    void windowDidLoad() override;
};
