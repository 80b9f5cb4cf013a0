#pragma once
// What the search tests share: the local service (with its slices) pointed at by the app, a
// device-less output, a logged-in user and the alerts the app showed.
#include "LocalService.h"
#include "slices/SliceServer.h"

#include <QStringList>

namespace searchfixture {

// Starts the service and the slices on free ports, points the app at them, plays into a
// device-less output, shows the requests' spinner and login alert as the program does and
// answers every alert with its first button, recording its text.
bool start(LocalService &service, SliceServer &slices, QStringList *alerts);
// A logged-in user without membership (the service's state reset first is the caller's).
void logIn(LocalService &service);
// The "content" of the requests logged for the endpoint, oldest first.
QList<QJsonObject> contents(const LocalService &service, const QString &endpoint);

} // namespace searchfixture
