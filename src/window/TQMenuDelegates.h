#pragma once
#include "models/TQSongMenuModel.h"

#include <QString>

// The song-list rows report a saved name and a delete to the sidebar.
class TQLeftOperationDelegate
{
public:
    virtual ~TQLeftOperationDelegate() = default;
    // songMenuId is the list's id as the service gave it; empty for a new list.
    // songMenuId: the list's id as the service gave it; invalid for a new list.
    virtual void addSongMenuNames(const QString &name, const QVariant &songMenuId) = 0;
    virtual void deleteSongMenuName(const TQSongMenuModelPtr &model) = 0;
};

// The section header's add button.
class TQAddSongMenuDelegate
{
public:
    virtual ~TQAddSongMenuDelegate() = default;
    virtual void addSongMenuName() = 0;
};
