// The queue panel in the real main window on queues of 1,000, 10,000 and 50,000 entries: the
// main thread's longest hold while the bar's queue button opens it, the longest hold of one
// wheel notch over its list (20 notches, each once the one before has been drawn), and how far
// the process's peak memory rose while it opened. The holds are the main thread's own, less the
// time it stood ready to run without a processor. Each size runs in a process of its own, so
// every panel is opened for the first time, as a user's is after filling the queue.
// Runs headless: QT_QPA_PLATFORM=offscreen build-release/bench/bench_queuepanel
// (or under an X server: scripts/xvfb).
#include "BenchReport.h"
#include "LocalService.h"
#include "MainThreadHold.h"
#include "QueuePanelSteps.h"
#include "TestHome.h"

#include "db/TQDBHelper.h"
#include "platform/NSUserDefaults.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <cstdio>

namespace {
constexpr double kOpenAimMs = 50;
constexpr double kWheelAimMs = 16;
constexpr double kGrowthAimMB = 40;
constexpr int kNotches = 20;

// Runs the event loop until the main thread has answered every 5 ms for a whole second: the
// home page behind the panel has loaded and drawn, so its work is not counted as the panel's.
void waitUntilQuiet()
{
    QElapsedTimer quiet, sinceTick;
    quiet.start();
    sinceTick.start();
    cwtest::measureHold([] {},
                        [&] {
                            if (sinceTick.restart() > 5)
                                quiet.restart();
                            return quiet.elapsed() >= 1000;
                        },
                        60000);
}

// One size in this process: its rows of the table; 0 when it ran to the end.
int measure(int entries)
{
    LocalService service;
    if (!service.start(0)) {
        std::fprintf(stderr, "bench_queuepanel: %s\n", qPrintable(service.lastError()));
        return 1;
    }
    NSUserDefaults::standardUserDefaults()->setObject(service.baseUrl(), QStringLiteral("APIBaseURL"));
    if (!cwtest::showMainWindow()) {
        std::fprintf(stderr, "bench_queuepanel: the main window was not shown\n");
        return 1;
    }
    std::printf("bench_queuepanel: platform %s\n", qPrintable(QGuiApplication::platformName()));
    auto paints = std::make_shared<cwtest::ListPaints>();
    TQPlayListInstance::sharedInstance()->addSongs(cwtest::queueOfFiles(entries), 0, false);
    TQDBHelper::shared()->queue()->waitForBackground();
    waitUntilQuiet();

    const cwtest::PanelStep open = cwtest::openQueuePanel(paints);
    const cwtest::HoldFigures opened = cwtest::measureHold(open.act, cwtest::settled(open.reached), 600000);
    const cwtest::PanelStep wheel = cwtest::wheelQueueList(paints, kNotches);
    const cwtest::HoldFigures wheeled = cwtest::measureHold(wheel.act, wheel.reached, 600000);
    paints->onPaint = nullptr;
    std::printf("%6d entries: opening held %.1f ms (%.1f its own), +%.1f MB; a wheel notch held %.1f ms (%.1f its "
                "own)%s\n",
                entries, opened.longestHoldMs, opened.longestOwnHoldMs, opened.peakGrowthMB, wheeled.longestHoldMs,
                wheeled.longestOwnHoldMs, opened.done && wheeled.done ? "" : " (not finished)");
    const QString at = QStringLiteral("queue panel, %1 entries: ").arg(entries);
    cwbench::rowBelow(at + QStringLiteral("longest hold on opening"), opened.longestOwnHoldMs, kOpenAimMs,
                      QStringLiteral("ms"));
    cwbench::rowBelow(at + QStringLiteral("longest hold of a wheel notch"), wheeled.longestOwnHoldMs, kWheelAimMs,
                      QStringLiteral("ms"));
    cwbench::rowBelow(at + QStringLiteral("memory added on opening"), opened.peakGrowthMB, kGrowthAimMB,
                      QStringLiteral("MB"));
    std::fflush(stdout);
    return opened.done && wheeled.done ? 0 : 2;
}
} // namespace

// With "--entries N" one size; without, each size in a process of its own.
int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--entries") == 0) {
        cwtest::prepareTestHome();
        cwbench::runHeadlessWithoutDisplay();
        TQApplication app(argc, argv);
        return measure(QByteArray(argv[2]).toInt());
    }
    QCoreApplication app(argc, argv);
    int status = 0;
    for (const int entries : {1000, 10000, 50000}) {
        std::fflush(stdout);
        QProcess one;
        one.setProcessChannelMode(QProcess::ForwardedChannels);
        one.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--entries"), QString::number(entries)});
        if (!one.waitForFinished(-1) || one.exitStatus() != QProcess::NormalExit || one.exitCode() != 0) {
            std::fprintf(stderr, "bench_queuepanel: %d entries did not run to the end\n", entries);
            status = 2;
        }
    }
    return status;
}
