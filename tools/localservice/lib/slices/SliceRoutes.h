#pragma once
#include <QString>

class LocalService;
class SliceServer;

// Hooks the slice server into the API service: every streaming quality of the API catalogue
// becomes a stream of the slice server (its "slices" numbers, the names its slice index gives),
// and the API's "slices/" paths are redirected to the slice server, which can delay, fail or
// cut off a slice.
class SliceRoutes
{
public:
    // Returns the number of streams registered.
    static int install(LocalService &service, SliceServer &slices);
    // The slice names the API catalogue gives a quality.
    static QString sliceName(qint64 indexId, int slice);
};
