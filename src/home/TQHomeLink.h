#pragma once
// What a banner or column tile of the home page points to.
#include <QString>

namespace TQHomeLink {
// The one gate for web links from service data: only http and https addresses with a host are
// opened, in the default browser. Answers whether it opened one.
bool openWebLink(const QString &link);
// What a banner or column tile of this type points to: "other" a web link, "album" the album page,
// "musiclist" (where the row honours it) the song-list page; other types nothing.
void open(const QString &type, const QString &content, qint64 contentId, bool songLists);
} // namespace TQHomeLink
