#pragma once
// Base of the discover page's controller; adds nothing of its own.
#include "foundation/NSViewController.h"

class TQMenuViewController : public NSViewController
{
    Q_OBJECT
public:
    explicit TQMenuViewController(QObject *parent = nullptr) : NSViewController(parent) {}
};
