#pragma once
// The whole stand-in, as the localservice program and the in-process tests start it: the API
// service with the slice server attached, so every slice address the API names is served.
#include <QString>

class LocalService;
class SliceServer;

namespace LocalServiceStack {

// Starts the API on 127.0.0.1:port (0 = any free port) with the fixtures folder (empty = the
// built-in one), then attaches the slice server on slicePort. False when any part fails; *error
// says why.
bool start(LocalService &service, SliceServer &slices, quint16 port = 0, const QString &fixturesDir = {},
           QString *error = nullptr, quint16 slicePort = 0);
// The slice part alone, for an API already started (with a second origin, say): the slice
// server listens on 127.0.0.1:slicePort (0 = any free port) and the API's streams and "slices/"
// paths (answered with a redirect there) go to it.
bool attachSlices(LocalService &service, SliceServer &slices, QString *error = nullptr, quint16 slicePort = 0);

} // namespace LocalServiceStack
