// localservice --port N [--fixtures DIR] [--delay ENDPOINT:MS[:KEY=VALUE]]...: the stand-in service
// for the run script (0 = any port); --delay answers that endpoint late (only requests whose content
// has KEY equal to the text VALUE, when given), so replies can arrive out of order.
// --slice-delay MS and --slice-rate BYTES_PER_S make every slice reply late and slow (per connection).
// Slices are served on a second port, which "slices/" paths redirect to: --slice-port N (0 = any).
#include "LocalService.h"
#include "LocalServiceStack.h"
#include "slices/SliceServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local stand-in for the streaming service (127.0.0.1 only)."));
    parser.addHelpOption();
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
                                          QStringLiteral("Send slices at most this fast, per connection (0 = no limit)."),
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
    parser.addOption(sliceRateOpt);
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOpt).toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "localservice: bad port %s\n", qPrintable(parser.value(portOpt)));
        return 2;
    }
    const uint slicePort = parser.value(slicePortOpt).toUInt(&ok);
    if (!ok || slicePort > 65535) {
        std::fprintf(stderr, "localservice: bad slice port %s\n", qPrintable(parser.value(slicePortOpt)));
        return 2;
    }
    bool delayOk = false, rateOk = false;
    const int sliceDelay = parser.value(sliceDelayOpt).toInt(&delayOk);
    const qint64 sliceRate = parser.value(sliceRateOpt).toLongLong(&rateOk);
    if (!delayOk || sliceDelay < 0 || !rateOk || sliceRate < 0) {
        std::fprintf(stderr, "localservice: bad --slice-delay or --slice-rate\n");
        return 2;
    }
    LocalService service;
    SliceServer slices(nullptr);
    QString error;
    if (!LocalServiceStack::start(service, slices, quint16(port), parser.value(fixturesOpt), &error, quint16(slicePort))) {
        std::fprintf(stderr, "localservice: %s\n", qPrintable(error));
        return 1;
    }
    slices.setSliceDelayMs(sliceDelay);
    slices.setSliceRate(sliceRate);
    QObject::connect(&slices, &SliceServer::sliceRequested, &app, [&slices](qint64 indexId, int slice, int status) {
        std::fprintf(stderr, "localservice: slice %lld/%d answered %d, asked %d times\n",
                     static_cast<long long>(indexId), slice, status, slices.timesAsked(indexId, slice));
        std::fflush(stderr);
    });
    for (const QString &spec : parser.values(delayOpt)) {
        const QStringList parts = spec.split(QLatin1Char(':'));
        const int ms = parts.value(1).toInt(&ok);
        if (parts.size() < 2 || parts.size() > 3 || parts.first().isEmpty() || !ok || ms < 0) {
            std::fprintf(stderr, "localservice: bad --delay %s\n", qPrintable(spec));
            return 2;
        }
        QJsonObject when;
        if (parts.size() == 3) {
            const qsizetype eq = parts.at(2).indexOf(QLatin1Char('='));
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
        printed = qMin(printed, log.size());
        for (; printed < log.size(); ++printed) {
            const ServiceRequest &r = log.at(printed);
            const QByteArray content = QJsonDocument(r.content()).toJson(QJsonDocument::Compact);
            std::fprintf(stderr, "localservice: %s %s %s\n", qPrintable(r.method), qPrintable(r.path),
                         r.hasContent() ? content.constData() : "");
        }
        std::fflush(stderr);
    });
    std::printf("%u\n", unsigned(service.port()));
    std::fflush(stdout);
    std::fprintf(stderr, "localservice: listening on %s, slices on port %u\n", qPrintable(service.baseUrl()),
                 unsigned(slices.port()));
    return app.exec();
}
