#pragma once
// Base of every window controller: the content runs under a transparent, title-less title bar.
#include "foundation/NSWindowController.h"

class TQWindowController : public NSWindowController
{
    Q_OBJECT
public:
    explicit TQWindowController(QObject *parent = nullptr);

    void setAppearance();

protected:
    void windowDidLoad() override;
};
