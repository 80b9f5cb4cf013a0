#pragma once
// The login type window: the starting point of a login. It closes itself when a login succeeds.
#include "foundation/TQWindowController.h"

class TQLoginTypeWC : public TQWindowController
{
    Q_OBJECT
public:
    // The name of the window's layout (kept for the callers' form; one layout exists).
    explicit TQLoginTypeWC(const QString &windowNibName = QStringLiteral("TQLoginTypeWC"));
    // Makes the window key and brings it to the front.
    void makeKeyAndOrderFront();

protected:
    NSWindow *loadWindow() override;
    void windowDidLoad() override;
};
