// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// A dark view that stops mouse presses and hover at itself (its base already swallows them).
#include "foundation/TQBaseView.h"

class TQMainBaseView : public TQBaseView
{
    Q_OBJECT
public:
    using TQBaseView::TQBaseView;
};
