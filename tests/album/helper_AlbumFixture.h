#pragma once
// What the album tests share: the local service the app talks to and a stand-in main window
// whose width decides the wide layout.
#include "LocalService.h"

#include <QWidget>
#include <memory>

namespace albumfixture {

// Starts the service on a free port, points the app at it and logs `user` in (none: logged out).
bool startService(LocalService &service);
void logIn(const QString &user);
// A plain window registered as the main window, `width` wide (1800: the wide layout).
std::unique_ptr<QWidget> mainWindowOfWidth(int width);

} // namespace albumfixture
