// The home page against the local service's full home layout: reply -> page laid out, the
// repaint time of each frame while scrolling the page, and how long the main thread is held up
// at most while 50 covers load (they are fetched and decoded on worker threads).
// Runs headless: QT_QPA_PLATFORM=offscreen taskset -c 0,1 build/bench/bench_home
// With "--shots DIR" (under an X server, see scripts/screenshot-home) it instead opens the main
// window at 1192 and at 1800 wide and saves the home tab at each scroll position, plus the whole
// page in one image.
#include "BenchReport.h"
#include "LocalService.h"
#include "TestHome.h"

#include "foundation/NSWindow.h"
#include "home/TQRecommendController.h"
#include "net/TQHttpTool.h"
#include "platform/ImageLoader.h"
#include "platform/NSUserDefaults.h"
#include "window/TQMainWindowController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

struct Summary
{
    double median = -1, p95 = -1, max = -1;
};

Summary summary(const char *what, std::vector<double> v)
{
    if (v.empty())
        return {};
    std::sort(v.begin(), v.end());
    const auto at = [&](double q) { return v[std::min(v.size() - 1, size_t(q * double(v.size())))]; };
    const Summary s{cwbench::median(v), at(0.95), v.back()};
    std::printf("%-34s n=%4zu  median %7.2f ms  p95 %7.2f ms  max %7.2f ms\n", what, v.size(), s.median, s.p95, s.max);
    return s;
}

void rowWithout(const QString &figure, const Summary &s)
{
    cwbench::row(figure, QStringLiteral("-"),
                 QStringLiteral("median %1 ms, p95 %2 ms").arg(s.median, 0, 'f', 1).arg(s.p95, 0, 'f', 1),
                 cwbench::Aim::None);
}

// Largest gap between ticks of a 1 ms timer on the main thread while `busy` answers true.
double longestStall(const std::function<bool()> &busy, int timeoutMs)
{
    QElapsedTimer clock, since;
    clock.start();
    since.start();
    double worst = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        worst = std::max(worst, ms(since));
        since.restart();
    });
    tick.start();
    while (busy() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    tick.stop();
    return worst;
}

// Waits until no cover has arrived for `quietMs`.
void waitForCovers(int quietMs, int timeoutMs)
{
    QElapsedTimer total, quiet;
    total.start();
    quiet.start();
    QMetaObject::Connection c = QObject::connect(ImageLoader::shared(), &ImageLoader::fetched,
                                                 [&](const QUrl &, bool, bool) { quiet.restart(); });
    while (quiet.elapsed() < quietMs && total.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QObject::disconnect(c);
}

int shots(const QString &dir)
{
    TQMainWindowController *wc = TQMainWindowController::shared();
    NSWindow *window = wc->window();
    window->show();
    for (const int width : {1192, 1800}) {
        window->resize(width, width == 1800 ? 1000 : 720);
        QElapsedTimer t;
        t.start();
        TQRecommendView *home = nullptr;
        while (t.elapsed() < 15000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            home = window->findChild<TQRecommendView *>();
            if (home && home->recommendView()->numberOfRows() > 1)
                break;
        }
        if (!home) {
            std::fprintf(stderr, "bench_home: no home page in the window\n");
            return 1;
        }
        waitForCovers(1500, 15000);
        QScrollBar *bar = home->recommendView()->verticalScrollBar();
        const int step = qMax(1, home->recommendView()->viewport()->height() - 40);
        int n = 0;
        for (int y = 0;; y += step) {
            bar->setValue(y);
            waitForCovers(400, 5000);
            const QString file =
                QStringLiteral("%1/home-%2-%3.png").arg(dir).arg(width).arg(n++, 2, 10, QLatin1Char('0'));
            window->screen()->grabWindow(window->winId()).save(file);
            std::printf("%s (scrolled to %d of %d)\n", qPrintable(file), bar->value(), bar->maximum());
            if (y >= bar->maximum())
                break;
        }
        bar->setValue(0);
        const QString whole = QStringLiteral("%1/home-%2-whole.png").arg(dir).arg(width);
        home->recommendView()->documentView()->grab().save(whole);
        std::printf("%s (the whole page)\n", qPrintable(whole));
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    cwtest::prepareTestHome();
    TQApplication app(argc, argv);
    LocalService service;
    if (!service.start(0)) {
        std::fprintf(stderr, "bench_home: %s\n", qPrintable(service.lastError()));
        return 1;
    }
    NSUserDefaults::standardUserDefaults()->setObject(service.baseUrl(), QStringLiteral("APIBaseURL"));
    const QStringList args = app.arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--shots")); i > 0 && i + 1 < args.size())
        return shots(args.at(i + 1));
    std::printf("bench_home: platform %s, %d threads in the pool\n", qPrintable(QGuiApplication::platformName()),
                QThread::idealThreadCount());

    // 1. Reply -> page laid out, over several fresh pages.
    std::vector<double> total, build;
    QJsonObject lastReply;
    for (int run = 0; run < 8; ++run) {
        ImageLoader::shared()->clearMemoryCache();
        auto page = std::make_shared<TQRecommendController>();
        QElapsedTimer t;
        t.start();
        QSignalSpy handled(page.get(), &TQRecommendController::homeDataHandled);
        page->view()->resize(960, 720);
        page->view()->show();
        if (!handled.wait(10000)) {
            std::fprintf(stderr, "bench_home: no home reply\n");
            return 1;
        }
        page->view()->grab(); // the first frame of the laid-out page
        total.push_back(ms(t));
        // The page built again from the same reply: parse, rows, layout and one frame.
        const auto fetched = std::make_shared<QJsonObject>();
        TQHttpTool::request_HomeDataSuccess([fetched](const QJsonObject &r) { *fetched = r; }, {});
        QElapsedTimer wait;
        wait.start();
        while (fetched->isEmpty() && wait.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        lastReply = *fetched;
        auto again = std::make_shared<TQRecommendController>();
        again->view()->resize(960, 720);
        QElapsedTimer b;
        b.start();
        again->showReply(lastReply);
        again->view()->grab();
        build.push_back(ms(b));
    }
    rowWithout(QStringLiteral("home: request sent -> page painted"), summary("request sent -> page painted", total));
    rowWithout(QStringLiteral("home: reply in hand -> page painted"), summary("reply in hand -> page painted", build));

    // 2. Repaint time while scrolling, in the normal and the large window.
    for (const int width : {960, 1536}) {
        auto page = std::make_shared<TQRecommendController>();
        page->view()->resize(width, 720);
        page->view()->show();
        QSignalSpy handled(page.get(), &TQRecommendController::homeDataHandled);
        handled.wait(10000);
        QTest::qWait(300); // covers of the first screen
        QScrollBar *bar = page->recommendView()->recommendView()->verticalScrollBar();
        std::vector<double> frames;
        for (int pass = 0; pass < 3; ++pass) {
            for (int y = 0; y <= bar->maximum(); y += 24) {
                bar->setValue(y);
                QElapsedTimer f;
                f.start();
                page->view()->repaint();
                frames.push_back(ms(f));
            }
            bar->setValue(0);
        }
        char what[64];
        std::snprintf(what, sizeof what, "scroll repaint, %d wide", width);
        // A repaint within a frame of a 60 Hz screen keeps scrolling smooth.
        const Summary frame = summary(what, frames);
        cwbench::rowBelow(QStringLiteral("home: %1 (p95)").arg(QLatin1String(what)), frame.p95, 16.7,
                          QStringLiteral("ms"), 2);
    }

    // 3. 50 covers arriving: fetched over the network and decoded off the main thread.
    ImageLoader::shared()->clearMemoryCache();
    std::vector<std::unique_ptr<QLabel>> labels;
    int arrived = 0;
    QObject::connect(ImageLoader::shared(), &ImageLoader::fetched, [&](const QUrl &, bool ok, bool) { arrived += ok; });
    QElapsedTimer covers;
    covers.start();
    for (int i = 0; i < 50; ++i) {
        labels.push_back(std::make_unique<QLabel>());
        ImageLoader::shared()->setImage(labels.back().get(),
                                        QUrl(service.baseUrl() + QStringLiteral("img/bench-cover-%1.png").arg(i)));
    }
    const double stall = longestStall([&] { return arrived < 50; }, 20000);
    std::printf("%-34s %d of 50 in %.1f ms, longest main-thread stall %.2f ms\n", "50 covers arriving", arrived,
                ms(covers), stall);
    cwbench::rowBelow(QStringLiteral("home: longest main-thread stall while 50 covers load"), stall, 50,
                      QStringLiteral("ms"), 1);
    return arrived == 50 ? 0 : 2;
}
