#pragma once
// One of the user's own song lists as the unused song-list fetch of TQHttpTool records it.
#include <QString>

struct TQPlayListModel
{
    QString imageTitle; // "iconUrl"
    QString title;      // "name"
    QString playlistId; // "playlistId"
};
