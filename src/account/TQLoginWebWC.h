#pragma once
// The web login window: shows the login page that the login type window hands it.
#include "account/TQLoginPageWC.h"

class TQLoginWebWC : public TQLoginPageWC
{
    Q_OBJECT
public:
    explicit TQLoginWebWC(const QString &windowNibName = QStringLiteral("TQLoginWebWC"));
    void pressed() {}
};
