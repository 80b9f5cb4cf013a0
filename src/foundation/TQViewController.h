#pragma once
// Base of the page and popover controllers: a white background that subclasses recolour.
#include "foundation/NSViewController.h"

class TQViewController : public NSViewController
{
    Q_OBJECT
public:
    explicit TQViewController(QObject *parent = nullptr);

protected:
    void viewDidLoad() override;
};
