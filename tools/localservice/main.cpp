// localservice --port N [--fixtures DIR] [--delay ENDPOINT:MS[:KEY=VALUE]]...: the stand-in service
// for the run script (0 = any port); --delay answers that endpoint late (only requests whose content
// has KEY equal to the text VALUE, when given), so replies can arrive out of order.
// --slice-delay MS and --slice-rate BYTES_PER_S make every slice reply late and slow (per connection).
// Slices are served on a second port, which "slices/" paths redirect to: --slice-port N (0 = any).
// --link-rate BYTES_PER_S: one link shared by all slice replies. While it runs, lines on its standard
// input change the slices' network: "outage none|refused|blackhole", "stall INDEXID SLICE N" (the
// next N requests of that slice get half the body, then silence), "link-rate BYTES_PER_S".
#include "LocalService.h"
#include "LocalServiceStack.h"
#include "slices/SliceServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

// One command line of the standard input applied to the slice server; false if it is not one.
static bool applyCommand(SliceServer &slices, const QList<QByteArray> &w)
{
    // Each branch checks its words before it calls the server, so a false result means nothing was
    // changed.
    bool ok = false;
    // The word count must match exactly: "outage none now" has three words, passes by every branch
    // and is refused.
    if (w.size() == 2 && w[0] == "outage") {
        if (w[1] == "none")
            slices.setOutage(SliceServer::Outage::None);
        else if (w[1] == "refused")
            slices.setOutage(SliceServer::Outage::Refused);
        else if (w[1] == "blackhole")
            slices.setOutage(SliceServer::Outage::BlackHole);
        else
            return false;
        return true;
    }
    if (w.size() == 2 && w[0] == "link-rate") {
        const qint64 rate = w[1].toLongLong(&ok);
        // Text and numbers too large for 64 bits clear ok. Zero passes and lifts the limit.
        if (!ok || rate < 0)
            return false;
        slices.setLinkRate(rate);
        return true;
    }
    // "stall 12 3 2" sets stallTimes to 2 for slice 3 of stream 12; the other fields of the fault
    // keep their defaults.
    if (w.size() == 4 && w[0] == "stall") {
        bool idOk = false, sliceOk = false;
        SliceFault fault;
        const qint64 indexId = w[1].toLongLong(&idOk);
        const int slice = w[2].toInt(&sliceOk);
        fault.stallTimes = w[3].toInt(&ok);
        if (!idOk || !sliceOk || !ok || fault.stallTimes < 0)
            return false;
        slices.setFault(indexId, slice, fault);
        return true;
    }
    return false;
}

// Exit codes: 2 for a bad option, 1 when the services can't start, otherwise the event loop's
// result. The port is printed last, once the options are applied and the handlers connected.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local stand-in for the streaming service (127.0.0.1 only)."));
    parser.addHelpOption();
    // Numeric options default to "0", so an absent one goes through the same parsing and checks as
    // a given one.
    const QCommandLineOption portOpt(QStringLiteral("port"), QStringLiteral("Port to listen on (0 = any)."),
                                     QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption fixturesOpt(QStringLiteral("fixtures"), QStringLiteral("Catalogue folder."),
                                         QStringLiteral("DIR"));
    const QCommandLineOption delayOpt(QStringLiteral("delay"),
                                      QStringLiteral("Answer an endpoint late: ENDPOINT:MS[:KEY=VALUE]."),
                                      QStringLiteral("spec"));
    const QCommandLineOption sliceDelayOpt(QStringLiteral("slice-delay"),
                                           QStringLiteral("Start every slice reply this late."), QStringLiteral("MS"),
                                           QStringLiteral("0"));
    const QCommandLineOption sliceRateOpt(QStringLiteral("slice-rate"),
                                          QStringLiteral(
                                              "Send slices at most this fast, per connection (0 = no limit)."),
                                          QStringLiteral("BYTES_PER_S"), QStringLiteral("0"));
    const QCommandLineOption slicePortOpt(QStringLiteral("slice-port"),
                                          QStringLiteral("Port the slices are served on, which the API redirects "
                                                         "their paths to (0 = any)."),
                                          QStringLiteral("N"), QStringLiteral("0"));
    parser.addOption(portOpt);
    parser.addOption(slicePortOpt);
    parser.addOption(fixturesOpt);
    parser.addOption(delayOpt);
    parser.addOption(sliceDelayOpt);
    const QCommandLineOption linkRateOpt(QStringLiteral("link-rate"),
                                         QStringLiteral(
                                             "Send all slice replies together at most this fast (0 = no limit)."),
                                         QStringLiteral("BYTES_PER_S"), QStringLiteral("0"));
    parser.addOption(sliceRateOpt);
    parser.addOption(linkRateOpt);
    // Ends the process itself on --help or an unknown option, so the code below sees only known
    // options.
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOpt).toUInt(&ok);
    // The range check has to come before the cast to quint16 further down: 65536 would wrap to 0
    // and silently mean "any port".
    if (!ok || port > 65535) {
        std::fprintf(stderr, "localservice: bad port %s\n", qPrintable(parser.value(portOpt)));
        return 2;
    }
    const uint slicePort = parser.value(slicePortOpt).toUInt(&ok);
    if (!ok || slicePort > 65535) {
        std::fprintf(stderr, "localservice: bad slice port %s\n", qPrintable(parser.value(slicePortOpt)));
        return 2;
    }
    // Each conversion overwrites its flag, so the three values checked together need a flag each.
    bool delayOk = false, rateOk = false;
    const int sliceDelay = parser.value(sliceDelayOpt).toInt(&delayOk);
    const qint64 sliceRate = parser.value(sliceRateOpt).toLongLong(&rateOk);
    bool linkOk = false;
    const qint64 linkRate = parser.value(linkRateOpt).toLongLong(&linkOk);
    if (!delayOk || sliceDelay < 0 || !rateOk || sliceRate < 0 || !linkOk || linkRate < 0) {
        std::fprintf(stderr, "localservice: bad --slice-delay, --slice-rate or --link-rate\n");
        return 2;
    }
    LocalService service;
    // Declared after service and therefore destroyed before it.
    SliceServer slices(nullptr);
    QString error;
    if (!LocalServiceStack::start(service, slices, quint16(port), parser.value(fixturesOpt), &error,
                                  quint16(slicePort))) {
        std::fprintf(stderr, "localservice: %s\n", qPrintable(error));
        return 1;
    }
    slices.setSliceDelayMs(sliceDelay);
    slices.setSliceRate(sliceRate);
    slices.setLinkRate(linkRate);
    // Standard input is read from the event loop, so waiting for a command doesn't hold up the
    // replies served there.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    // Holds the unfinished end of the input between reads. The handler captures it by reference,
    // which works because main's locals live until app.exec() returns.
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buf[512];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        // At end of input the descriptor stays readable, so the notifier would fire without pause
        // if left enabled. The services keep running without commands.
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(buf, n);
        // A read may end anywhere in a line. If "outage no" is followed by "ne\nlink-rate
        // 5000\nst", two commands run and "st" waits for the rest.
        for (qsizetype nl; (nl = pending.indexOf('\n')) >= 0;) {
            // simplified() trims the ends, a carriage return included, and reduces inner
            // whitespace to single spaces, so split(' ') yields no empty words.
            const QByteArray line = pending.left(nl).simplified();
            pending.remove(0, nl + 1);
            if (line.isEmpty())
                continue;
            const bool done = applyCommand(slices, line.split(' '));
            std::fprintf(stderr, "localservice: %s %s\n", done ? "applied" : "bad command", line.constData());
            std::fflush(stderr);
        }
    });
    QObject::connect(&slices, &SliceServer::sliceRequested, &app, [&slices](qint64 indexId, int slice, int status) {
        std::fprintf(stderr, "localservice: slice %lld/%d answered %d, asked %d times\n",
                     static_cast<long long>(indexId), slice, status, slices.timesAsked(indexId, slice));
        std::fflush(stderr);
    });
    // "a/b:500:musicId=7" delays endpoint a/b by 500 ms for requests whose musicId is the text 7.
    // Without the third part the condition stays empty.
    for (const QString &spec : parser.values(delayOpt)) {
        const QStringList parts = spec.split(QLatin1Char(':'));
        const int ms = parts.value(1).toInt(&ok);
        // value(1) gives an empty string when there is no second part, which fails the conversion
        // instead of reading past the list. A colon inside VALUE makes a fourth part and is
        // refused.
        if (parts.size() < 2 || parts.size() > 3 || parts.first().isEmpty() || !ok || ms < 0) {
            std::fprintf(stderr, "localservice: bad --delay %s\n", qPrintable(spec));
            return 2;
        }
        QJsonObject when;
        if (parts.size() == 3) {
            const qsizetype eq = parts.at(2).indexOf(QLatin1Char('='));
            // Catches both a missing "=" (-1) and an empty key (0). Only the first "=" splits, so
            // "k=a=b" has the value "a=b"; an empty value is allowed.
            if (eq <= 0) {
                std::fprintf(stderr, "localservice: bad --delay %s\n", qPrintable(spec));
                return 2;
            }
            when.insert(parts.at(2).left(eq), parts.at(2).mid(eq + 1));
        }
        service.setFault(parts.first(), ServiceFault::delayWhen(ms, when));
    }
    // One line per request on stderr, so a run shows what the player asked for.
    qsizetype printed = 0;
    QObject::connect(&service, &LocalService::requestReceived, &app, [&service, &printed] {
        const QList<ServiceRequest> log = service.requests();
        // The log can be shorter than at the last signal. With 5 printed and 2 left, the count
        // drops to 2 and printing resumes with the next new entry.
        printed = qMin(printed, log.size());
        // Prints everything added since the last signal, so entries that arrived together are all
        // shown once.
        for (; printed < log.size(); ++printed) {
            const ServiceRequest &r = log.at(printed);
            const QByteArray content = QJsonDocument(r.content()).toJson(QJsonDocument::Compact);
            std::fprintf(stderr, "localservice: %s %s %s\n", qPrintable(r.method), qPrintable(r.path),
                         r.hasContent() ? content.constData() : "");
        }
        std::fflush(stderr);
    });
    // Standard output carries just the port number, which lets a script that asked for port 0 read
    // the one chosen; messages go to stderr.
    std::printf("%u\n", unsigned(service.port()));
    // Output to a pipe is buffered in full, so without the flush the port would stay unseen while
    // the event loop runs.
    std::fflush(stdout);
    std::fprintf(stderr, "localservice: listening on %s, slices on port %u\n", qPrintable(service.baseUrl()),
                 unsigned(slices.port()));
    return app.exec();
}
