#pragma once
// Shared by the net tests: a local service the client is pointed at, a logged-in or logged-out
// session, callbacks that record what the client reported, and what it asked the user interface
// to show.
#include "LocalService.h"
#include "net/HTTPTool.h"

#include <QJsonObject>
#include <QObject>
#include <QSet>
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

// The transport's news for the user interface (HTTPWorker's signals), as a listener on the main
// thread hears it: the spinners that are up, and the requests refused for want of a login.
class Feedback : public QObject
{
public:
    Feedback();
    // Spinners asked for and not yet taken down.
    int spinners() const { return int(m_up.size()); }
    // Spinners taken down that were never up, or twice.
    int strays() const { return m_strays; }
    int loginRefusals() const { return m_refusals; }
    void clear();

private:
    QSet<quint64> m_up;
    QSet<quint64> m_seen;
    int m_strays = 0;
    int m_refusals = 0;
};

} // namespace nettest
