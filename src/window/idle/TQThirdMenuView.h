// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
#include "foundation/idle/TQMenuView.h"

// A menu view of its own type; adds nothing to its base.
class TQThirdMenuView : public TQMenuView
{
    Q_OBJECT
public:
    using TQMenuView::TQMenuView;
};
