// Where the cold start's time goes: the program's own launch, in phases, from entering main() to
// the main window being exposed. bench_coldstart runs it on its X server in a fresh HOME, as it
// runs the program, and gathers the "PHASES" line it prints.

// The window header relies on QLabel being declared in full (the other targets get it from the
// shared precompiled header, which the benchmarks do not use).
#include <QLabel>

#include "app/AppDelegate.h"
#include "platform/NSApplicationMain.h"
#include "platform/TQApplication.h"
#include "platform/TQSingleInstanceChannel.h"
#include "window/TQMainWindowController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>

int main(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    // As the program's own start: the threads it starts ahead of the window.
    const std::jthread fontConfiguration = startReadingFontConfiguration();
    TQApplication app(argc, argv);
    startConnectingSessionBus();
    QApplication::setApplicationName(QStringLiteral("Music"));
    QApplication::setQuitOnLastWindowClosed(false);
    const qint64 appMs = clock.elapsed();

    // As the program's own start: become the one instance, then finish launching.
    TQSingleInstanceChannel channel;
    if (!channel.becomePrimary(TQSingleInstanceChannel::Listen::Later)) {
        std::fprintf(stderr, "cw_coldstart_phases: another instance answered\n");
        return 1;
    }
    const qint64 channelMs = clock.elapsed();

    // The window controller is built first on its own, so its share shows apart from the rest
    // of the launch (which then finds it built).
    TQMainWindowController::shared()->window();
    const qint64 builtMs = clock.elapsed();

    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    channel.startListening();
    const qint64 launchedMs = clock.elapsed();
    NSWindow *window = delegate.mainWindowController->window();
    if (!QTest::qWaitForWindowExposed(window, 10000)) {
        std::fprintf(stderr, "cw_coldstart_phases: the window was not shown\n");
        return 1;
    }
    const qint64 shownMs = clock.elapsed();
    // main() -> application object, single-instance channel, main window built, rest of the
    // launch (show()), show() -> exposed; milliseconds.
    std::printf("PHASES\t%lld\t%lld\t%lld\t%lld\t%lld\n", static_cast<long long>(appMs),
                static_cast<long long>(channelMs - appMs), static_cast<long long>(builtMs - channelMs),
                static_cast<long long>(launchedMs - builtMs), static_cast<long long>(shownMs - launchedMs));
    return 0;
}
