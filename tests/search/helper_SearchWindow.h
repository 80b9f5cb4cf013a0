#pragma once
// The search as a user reaches it in the real main window: the pointer on the title bar's box,
// the word typed and Return; the result page's tabs clicked where they are drawn.
#include "WindowPointer.h"

#include <QString>

class QLineEdit;
class TQSearchMainViewController;
class TQSearchPopVC;

namespace searchwindow {

QLineEdit *searchBox();
TQSearchPopVC *popover();
// Keys typed on the keyboard: they go to the window, which gives them to its focus.
void typeKeys(const QString &text);
// The result page on top of the router's overlays, or null.
TQSearchMainViewController *topPage();
// Waits until the page's requests are in and it takes the pointer.
bool settle(TQSearchMainViewController *page);
// Clicks the search box, types `word`, presses Return: the result page, or null (also when the
// popover stayed open). With `settled`, once the page's requests are in and it takes the pointer.
TQSearchMainViewController *search(const QString &word, bool settled = true);
// Clicks tab `index` of the result page (0 专辑, 1 单曲, 2 歌单, 3 艺术家).
void clickTab(TQSearchMainViewController *page, int index);
// Saves the window as `name` under $CW_SHOT_DIR, when it is set.
bool shot(const QString &name);

} // namespace searchwindow
