// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// An empty page: only the base class's view set-up.
#include "foundation/TQViewController.h"

class TQMiniPlayerDetaiVC : public TQViewController
{
    Q_OBJECT
public:
    explicit TQMiniPlayerDetaiVC(QObject *parent = nullptr) : TQViewController(parent) {}
};
