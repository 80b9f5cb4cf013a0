#pragma once
// Shared by the net tests: a local service the client is pointed at, a logged-in or logged-out
// session, and callbacks that record what the client reported.
#include "LocalService.h"
#include "net/HTTPTool.h"

#include <QJsonObject>
#include <QThread>
#include <memory>

namespace nettest {

// Starts the service on a free port and makes it the client's API base URL.
bool startService(LocalService &service);
void logIn(const QString &coraWaveId);
void logOut();

struct Outcome
{
    int successes = 0;
    int failures = 0;
    bool allOnMainThread = true;
    QJsonObject reply;
    HTTPError error;
    int calls() const { return successes + failures; }
};

struct Recorder
{
    std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
    HTTPTool::Success success() const;
    HTTPTool::Failure failure() const;
};

} // namespace nettest
