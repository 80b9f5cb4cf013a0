#pragma once
#include <QObject>

// Requests from outside to end the program (SIGTERM, SIGINT, SIGHUP) end its event loop, as
// closing its window does, so that what it holds in memory is stored before it ends. The same
// request a second time ends it at once.
class TQTerminationSignals : public QObject
{
public:
    // Installed once, on the main thread; the later calls do nothing.
    static void quitOnRequest();

private:
    explicit TQTerminationSignals(int readEnd);
    void received();

    int m_readEnd;
};
