#pragma once
// The member window: shows the service's membership page.
#include "foundation/TQWindowController.h"

class TQMemberWC : public TQWindowController
{
    Q_OBJECT
public:
    explicit TQMemberWC(const QString &windowNibName = QStringLiteral("TQMemberWC"));
    void makeKeyAndOrderFront();

protected:
    NSWindow *loadWindow() override;
};
