#pragma once
// One of the user's own song lists as the unused song-list fetch of TQHttpTool records it.
#include <QString>
#include <QVariant>

struct TQPlayListModel
{
    QString imageTitle;  // "iconUrl"
    QString title;       // "name"
    QVariant playlistId; // "playlistId", a number or a text as the reply gave it
};
