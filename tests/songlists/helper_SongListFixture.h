#pragma once
// What the song-list tests share: the local service the app talks to, a logged-in user, a main
// window of a given width and the queue's titles (toasts: Toasts.h).
#include "LocalService.h"
#include "Toasts.h"

#include <QStringList>
#include <QWidget>
#include <memory>

namespace songlistfixture {

inline const char *kUser = "u-songlists";

// Starts the service on a free port and points the app at it; its requests show their spinner
// and login alert as in the program.
bool startService(LocalService &service);
// Shows the content area (off screen), so pages put into it are shown as in the window.
void showContentArea();
void logIn();
void logOut();
// A plain window registered as the main window (1800: the wide layout).
std::unique_ptr<QWidget> mainWindowOfWidth(int width);
QStringList queueTitles();
// Alerts are answered at once and their texts collected.
QStringList &alerts();
void installAlertHook();

} // namespace songlistfixture
