#pragma once
// Base of the main pages that the sidebar and the discover tabs open: dark background.
#include "foundation/NSViewController.h"

class TQMainBaseController : public NSViewController
{
    Q_OBJECT
public:
    explicit TQMainBaseController(QObject *parent = nullptr);

    // A pull-to-refresh scroll view asks whether it may start refreshing at a side.
    virtual bool scrollView(QObject *scrollView, int side);

protected:
    void viewDidLoad() override;
};
