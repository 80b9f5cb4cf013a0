// The queue panel in the real main window on queues of 1,000, 10,000 and 50,000 entries: the
// main thread's longest hold while the bar's queue button opens it, the longest hold of one
// wheel notch over its list (20 notches, each once the one before has been drawn), and how far
// the process's peak memory rose while it opened. The holds are the main thread's own, less the
// time it stood ready to run without a processor.
// Runs headless: QT_QPA_PLATFORM=offscreen build-release/bench/bench_queuepanel
// (or under an X server: scripts/xvfb).
#include "BenchReport.h"
#include "LocalService.h"
#include "MainThreadHold.h"
#include "QueuePanelSteps.h"
#include "TestHome.h"

#include "db/TQDBHelper.h"
#include "platform/NSUserDefaults.h"

#include <QGuiApplication>
#include <cstdio>

namespace {
constexpr double kOpenAimMs = 50;
constexpr double kWheelAimMs = 16;
constexpr double kGrowthAimMB = 40;
constexpr int kNotches = 20;
} // namespace

int main(int argc, char *argv[])
{
    cwtest::prepareTestHome();
    cwbench::runHeadlessWithoutDisplay();
    TQApplication app(argc, argv);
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
    int status = 0;
    for (const int entries : {1000, 10000, 50000}) {
        if (cwtest::queuePanelShown())
            cwtest::pointerClick(TQPlayerVC::shared()->view()->playListBtn());
        TQPlayListInstance::sharedInstance()->addSongs(
            cwtest::queueOfFiles(entries), 0, false);
        TQDBHelper::shared()->queue()->waitForBackground();

        const cwtest::PanelStep open = cwtest::openQueuePanel(paints);
        const cwtest::HoldFigures opened = cwtest::measureHold(open.act, cwtest::settled(open.reached), 600000);
        const cwtest::PanelStep wheel = cwtest::wheelQueueList(paints, kNotches);
        const cwtest::HoldFigures wheeled = cwtest::measureHold(wheel.act, wheel.reached, 600000);
        paints->onPaint = nullptr;
        std::printf("%6d entries: opening held %.1f ms (%.1f its own), +%.1f MB; a wheel notch held %.1f ms (%.1f its "
                    "own)%s\n",
                    entries, opened.longestHoldMs, opened.longestOwnHoldMs, opened.peakGrowthMB, wheeled.longestHoldMs,
                    wheeled.longestOwnHoldMs, opened.done && wheeled.done ? "" : " (not finished)");
        if (!opened.done || !wheeled.done)
            status = 2;
        const QString at = QStringLiteral("queue panel, %1 entries: ").arg(entries);
        cwbench::rowBelow(at + QStringLiteral("longest hold on opening"), opened.longestOwnHoldMs, kOpenAimMs,
                          QStringLiteral("ms"));
        cwbench::rowBelow(at + QStringLiteral("longest hold of a wheel notch"), wheeled.longestOwnHoldMs,
                          kWheelAimMs, QStringLiteral("ms"));
        cwbench::rowBelow(at + QStringLiteral("memory added on opening"), opened.peakGrowthMB, kGrowthAimMB,
                          QStringLiteral("MB"));
    }
    return status;
}
