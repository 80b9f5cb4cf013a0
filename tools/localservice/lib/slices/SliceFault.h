#pragma once

// How the local service misbehaves for one slice; each count is used up by the requests it hits.
struct SliceFault
{
    int delayMs = 0;      // every request of the slice waits this long before the reply
    int holdTimes = 0;    // the next N requests are answered only once SliceServer::releaseHeld()
    int failTimes = 0;    // the next N requests are answered with failStatus and no body
    int failStatus = 500; // 500 or 404
    int dropTimes = 0;    // the next N requests get the headers and half the body, then a cut
    int stallTimes = 0;   // the next N requests get the headers and half the body, then nothing
                          // more on a connection that stays open (a dead link mid-reply)
    // The next badTimes requests (after the ones above) get status 200 and a body that is no slice.
    enum class Bad {
        None,
        Html,        // a web page (as a captive portal gives), with its own length
        CutNoLength, // no Content-Length, half the slice, then an orderly close
        Oversize,    // no Content-Length, the slice followed by padding up to oversizeBytes
        Garbled,     // the slice's length and header, damaged audio frames
        Endless,     // no Content-Length, the slice and then padding that never stops
        OtherRate,   // a whole slice with its length, encoded at another sample rate than the index says
    };
    Bad bad = Bad::None;
    int badTimes = 0;
    qint64 oversizeBytes = 0;
};
