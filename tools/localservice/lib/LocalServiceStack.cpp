/*
 * Brings up the API service first and the slice server second, stopping at the first step that
 * fails and reporting it through the optional error pointer.
 */
#include "LocalServiceStack.h"

#include "LocalService.h"
#include "slices/SliceRoutes.h"
#include "slices/SliceServer.h"

namespace LocalServiceStack {

bool start(LocalService &service, SliceServer &slices, quint16 port, const QString &fixturesDir, QString *error,
           quint16 slicePort)
{
    if (!service.start(port, fixturesDir)) {
        if (error)
            *error = service.lastError();
        return false;
    }
    // If this step fails, the API service is still running when false is returned.
    return attachSlices(service, slices, error, slicePort);
}

bool attachSlices(LocalService &service, SliceServer &slices, QString *error, quint16 slicePort)
{
    // Listening comes before the routes are installed, so a taken port leaves the API's routes
    // untouched.
    if (!slices.listen(slicePort)) {
        if (error)
            *error = slicePort ? QStringLiteral("the slice server cannot listen on port %1 (in use?)").arg(slicePort)
                               : QStringLiteral("the slice server cannot listen");
        return false;
    }
    // A count of zero or less means there was nothing to route, which is treated as a failure.
    if (SliceRoutes::install(service, slices) <= 0) {
        if (error)
            *error = QStringLiteral("the catalogue has no streamed qualities");
        return false;
    }
    return true;
}

} // namespace LocalServiceStack
