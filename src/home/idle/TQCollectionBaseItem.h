// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// A grid item that adds nothing of its own.
#include "home/TQCollectionItem.h"

class TQCollectionBaseItem : public TQCollectionItem
{
    Q_OBJECT
public:
    using TQCollectionItem::TQCollectionItem;
};
