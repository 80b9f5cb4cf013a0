#pragma once
// The service requests playback makes, as functions: the session and its look-ahead are given them
// by whoever makes them, so that a test can count, delay or refuse them on the way.
#include "net/HTTPTool.h"

#include <QJsonObject>
#include <functional>

class QObject;

struct TQPlaybackRequests
{
    using Reply = HTTPTool::Success;
    using Failed = HTTPTool::Failure;
    // Exactly one of the two callbacks runs, on the main thread, unless `context` went first.
    using Request = std::function<void(qint64 id, Reply reply, Failed failed, QObject *context)>;

    Request songDetail; // a track's details, by its music id
    Request sliceIndex; // a stream's slice index, by its index id
    std::function<bool()> loggedIn;
    std::function<void(Reply reply, Failed failed, QObject *context)> freeTrialList;

    // The service's own, through the HTTP tool, and the stored user.
    static TQPlaybackRequests service();
};
