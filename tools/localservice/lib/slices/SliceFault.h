#pragma once

// How the local service misbehaves for one slice; each count is used up by the requests it hits.
struct SliceFault
{
    int delayMs = 0;       // every request of the slice waits this long before the reply
    int failTimes = 0;     // the next N requests are answered with failStatus and no body
    int failStatus = 500;  // 500 or 404
    int dropTimes = 0;     // the next N requests get the headers and half the body, then a cut
};
