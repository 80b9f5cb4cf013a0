#include "platform/TQTerminationSignals.h"

#include "platform/PlatformLog.h"

#include <QApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {
int g_writeEnd = -1;

// Only what is safe in a signal handler: one byte down the pipe.
void onSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_writeEnd, &byte, 1);
    errno = saved;
}
} // namespace

TQTerminationSignals::TQTerminationSignals(int readEnd) : QObject(QCoreApplication::instance()), m_readEnd(readEnd)
{
    auto *notifier = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TQTerminationSignals::received);
}

void TQTerminationSignals::quitOnRequest()
{
    if (g_writeEnd >= 0 || !QCoreApplication::instance())
        return;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        qCWarning(cwPlatform, "TQTerminationSignals: no pipe; a request to end ends the program at once");
        return;
    }
    g_writeEnd = ends[1];
    new TQTerminationSignals(ends[0]);
    struct sigaction action
    {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // The handler is taken away as it runs: a second request takes the default way out.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

void TQTerminationSignals::received()
{
    char bytes[16];
    while (::read(m_readEnd, bytes, sizeof(bytes)) > 0) {
    }
    // The windows go first, as when the user closes them.
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}
