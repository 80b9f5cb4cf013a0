// Cold start to the first shown main window, in a fresh HOME (first launch), without network.
// Prints the time from process start (exec) and from entering main() to the window being exposed.
#include "TestHome.h"

#include "app/AppDelegate.h"
#include "window/TQMainWindowController.h"

#include <QApplication>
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

    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const qint64 appMs = clock.elapsed();

    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    NSWindow *window = delegate.mainWindowController->window();
    if (!QTest::qWaitForWindowExposed(window, 10000)) {
        std::fprintf(stderr, "bench_coldstart: the window was not shown\n");
        return 1;
    }
    const qint64 shownMs = clock.elapsed();
    const double sinceExec = secondsSinceExec();

    std::printf("cold start (first launch, no network), platform %s\n", qPrintable(QApplication::platformName()));
    std::printf("  main() -> application object:   %6lld ms\n", static_cast<long long>(appMs));
    std::printf("  main() -> first window shown:    %6lld ms\n", static_cast<long long>(shownMs));
    if (sinceExec >= 0)
        std::printf("  exec   -> first window shown:    %6.0f ms (clock-tick resolution)\n", sinceExec * 1000.0);
    std::printf("  target: < 500 ms\n");
    return 0;
}
