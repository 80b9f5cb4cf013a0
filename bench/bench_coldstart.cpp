// Cold start to the first shown main window, in a fresh HOME (first launch), without network.
// Prints the time from process start (exec) and from entering main() to the window being exposed.
#include "BenchReport.h"
#include "TestHome.h"

// The window header relies on QLabel being declared in full (the other targets get it from the
// shared precompiled header, which the benchmarks do not use).
#include <QLabel>

#include "app/AppDelegate.h"
#include "platform/TQSingleInstanceChannel.h"
#include "window/TQMainWindowController.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <cstdio>
#include <unistd.h>

namespace {
// Seconds since this process was exec'd, from /proc (includes loading the libraries).
double secondsSinceExec()
{
    QFile stat("/proc/self/stat");
    QFile uptime("/proc/uptime");
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray s = stat.readAll();
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return -1;
    const double startTicks = fields.at(19).toDouble(); // field 22: starttime
    const double up = uptime.readAll().split(' ').value(0).toDouble();
    return up - startTicks / double(sysconf(_SC_CLK_TCK));
}
} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    cwtest::prepareTestHome();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    TQApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Music"));
    QApplication::setQuitOnLastWindowClosed(false);
    const qint64 appMs = clock.elapsed();

    // As the program's own start: become the one instance, then finish launching.
    TQSingleInstanceChannel channel;
    if (!channel.becomePrimary()) {
        std::fprintf(stderr, "bench_coldstart: another instance answered\n");
        return 1;
    }
    const qint64 channelMs = clock.elapsed();

    // The window controller is built first on its own, so its share shows apart from the rest
    // of the launch (which then finds it built).
    TQMainWindowController::shared()->window();
    const qint64 builtMs = clock.elapsed();

    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    const qint64 launchedMs = clock.elapsed();
    NSWindow *window = delegate.mainWindowController->window();
    if (!QTest::qWaitForWindowExposed(window, 10000)) {
        std::fprintf(stderr, "bench_coldstart: the window was not shown\n");
        return 1;
    }
    const qint64 shownMs = clock.elapsed();
    const double sinceExec = secondsSinceExec();
    // A launcher that passes its own clock ("$EPOCHREALTIME" in bash) gets the whole launch,
    // loading the libraries included, at full resolution.
    const double launchedAt = qEnvironmentVariable("CW_LAUNCH_EPOCH").replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    const double sinceLaunch = launchedAt > 0 ? double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - launchedAt : -1;

    std::printf("cold start (first launch, no network), platform %s\n", qPrintable(QApplication::platformName()));
    std::printf("  main() -> application object:   %6lld ms\n", static_cast<long long>(appMs));
    std::printf("  single-instance channel:        %6lld ms\n", static_cast<long long>(channelMs - appMs));
    std::printf("  main window built:              %6lld ms\n", static_cast<long long>(builtMs - channelMs));
    std::printf("  rest of the launch, show():     %6lld ms\n", static_cast<long long>(launchedMs - builtMs));
    std::printf("  show() -> exposed:              %6lld ms\n", static_cast<long long>(shownMs - launchedMs));
    std::printf("  main() -> first window shown:    %6lld ms\n", static_cast<long long>(shownMs));
    if (sinceExec >= 0)
        std::printf("  exec   -> first window shown:    %6.0f ms (clock-tick resolution)\n", sinceExec * 1000.0);
    if (sinceLaunch >= 0)
        std::printf("  launch -> first window shown:    %6.0f ms\n", sinceLaunch * 1000.0);
    std::printf("  target: < 500 ms\n");
    cwbench::rowBelow(QStringLiteral("cold start, main() to first window shown"), double(shownMs), 500, QStringLiteral("ms"), 0);
    if (sinceLaunch >= 0)
        cwbench::rowBelow(QStringLiteral("cold start, launch to first window shown"), sinceLaunch * 1000.0, 500, QStringLiteral("ms"), 0);
    return 0;
}
