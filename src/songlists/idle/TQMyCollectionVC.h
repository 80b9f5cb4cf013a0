// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// A second favourites page of the same make; nothing opens it.
#include "songlists/TQCollectionVC.h"

#include <memory>

class TQMyCollectionVC : public TQCollectionVC
{
    Q_OBJECT
public:
    static std::shared_ptr<TQMyCollectionVC> shared();
};
