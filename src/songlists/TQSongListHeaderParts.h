#pragma once
// What the two song-list headers (the service's lists, the user's own) share: the cover box and
// the title.
class QLabel;
class QWidget;
class TQBaseTextField;

namespace TQSongListHeaderParts {
// Scales the image to fill; a grey box until the cover comes.
QLabel *cover(QWidget *parent);
// White, application font 24, left-aligned, long titles cut at the tail.
TQBaseTextField *title(QWidget *parent);
} // namespace TQSongListHeaderParts
