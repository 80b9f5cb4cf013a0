// 1,000 requests to the local service: our request layer against a bare QNetworkAccessManager
// loop sending the same envelope to the same server, one request after another and all at once.
#include "BenchReport.h"
#include "LocalService.h"
#include "TestHome.h"

#include "foundation/TQUserManager.h"
#include "net/HTTPTool.h"
#include "net/TQHttpTool.h"
#include "platform/NSUserDefaults.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <cstdio>
#include <functional>

namespace {

constexpr int kRequests = 1000;

// Runs `send(done)` kRequests times, `parallel` at a time, and answers the elapsed milliseconds.
double run(int parallel, const std::function<void(std::function<void()>)> &send)
{
    QEventLoop loop;
    int started = 0;
    int finished = 0;
    std::function<void()> next;
    next = [&] {
        if (started >= kRequests)
            return;
        ++started;
        send([&] {
            if (++finished == kRequests)
                loop.quit();
            else
                next();
        });
    };
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < parallel; ++i)
        next();
    loop.exec();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Our request layer adds the envelope, the spinner hook and the mapping: keep it near the bare
// client. The figure is our throughput over the bare client's (above 1: ours is faster).
void report(const char *what, const cwbench::Paired &ms)
{
    const double bare = ms.referenceMedian(), ours = ms.oursMedian();
    const double ratio = 1.0 / ms.ratioMedian();
    std::printf("%-22s bare %8.1f req/s (%6.3f ms/req)   ours %8.1f req/s (%6.3f ms/req)   ours / bare %.2fx"
                "   overhead %+.3f ms/req   (medians of %zu rounds; the ratio is that of the rounds' own ratios)\n",
                what, kRequests * 1000.0 / bare, bare / kRequests, kRequests * 1000.0 / ours, ours / kRequests, ratio,
                (ours - bare) / kRequests, ms.ours.size());
    cwbench::rowAtLeast(QStringLiteral("requests/s, ours vs bare client, %1").arg(QLatin1String(what)), ratio, 0.8,
                        QStringLiteral("x"));
}

} // namespace

int main(int argc, char *argv[])
{
    cwtest::prepareTestHome();
    cwbench::runHeadlessWithoutDisplay();
    TQApplication app(argc, argv);
    LocalService service;
    if (!service.start(0)) {
        std::fprintf(stderr, "bench_http: %s\n", qPrintable(service.lastError()));
        return 1;
    }
    NSUserDefaults::standardUserDefaults()->setObject(service.baseUrl(), QStringLiteral("APIBaseURL"));
    TQUserManager::shared()->saveUserInfo(QVariantMap{{QStringLiteral("coraWaveId"), QStringLiteral("bench-user")}});

    const QString url = TQHttpTool::httpToolUrl(QStringLiteral("streaming/album/brand"));
    QNetworkAccessManager bare;
    auto bareSend = [&](std::function<void()> done) {
        QNetworkRequest req{QUrl(url)};
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        QNetworkReply *reply = bare.post(req, HTTPTool::envelope(std::nullopt));
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done] {
            QJsonDocument::fromJson(reply->readAll());
            reply->deleteLater();
            done();
        });
    };
    int failures = 0;
    auto oursSend = [&](std::function<void()> done) {
        TQHttpTool::request_getMoreBrand([done](const QJsonObject &) { done(); },
                                         [done, &failures](const HTTPError &) {
                                             ++failures;
                                             done();
                                         });
    };

    // Each round times both, the side that goes first changing every round; the first round
    // (connections, first-use set-up) is not counted. A round is a fraction of a second, so one
    // that the machine interrupts moves its ratio a lot: many rounds keep the median still.
    constexpr int kRounds = 15;
    std::printf("bench_http: %d POSTs of streaming/album/brand to %s per side and round\n", kRequests,
                qPrintable(service.baseUrl()));
    report("one at a time", cwbench::alternate(
                                kRounds, [&] { return run(1, oursSend); }, [&] { return run(1, bareSend); }));
    report("six in flight", cwbench::alternate(
                                kRounds, [&] { return run(6, oursSend); }, [&] { return run(6, bareSend); }));
    if (failures)
        std::printf("bench_http: %d requests failed\n", failures);
    service.stop();
    return failures ? 1 : 0;
}
