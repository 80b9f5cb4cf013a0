/*
 * Turns one request into a reply plus the fault the server still has to act on. The constructor
 * fills the router with handlers that get this object's own ctx. handle() then does the logging,
 * fault lookup, routing and reply shaping for a request in one locked step, with route() choosing
 * the answer and applyFault() altering it.
 */
#include "LocalServiceCore.h"

#include "AccountEndpoints.h"
#include "CatalogueEndpoints.h"
#include "CollectionEndpoints.h"
#include "HomeEndpoints.h"
#include "MessageEndpoints.h"
#include "SearchEndpoints.h"
#include "WebPages.h"

#include <QJsonDocument>

LocalServiceCore::LocalServiceCore()
{
    CatalogueEndpoints::install(router, ctx);
    CollectionEndpoints::install(router, ctx);
    SearchEndpoints::install(router, ctx);
    AccountEndpoints::install(router, ctx);
    HomeEndpoints::install(router, ctx);
    MessageEndpoints::install(router, ctx);
    WebPages::install(router, ctx);
    // Slice files and other downloads register their prefix routes here too.
}

LocalServiceCore::Outcome LocalServiceCore::handle(const ServiceRequest &request)
{
    Outcome out;
    {
        // Handlers run while this lock is held, and std::mutex is not recursive, so a handler that
        // locked it again would hang.
        std::lock_guard lock(mutex);
        // Logging and marking the user online come before the fault is looked up, so a request
        // that ends in a dropped connection still counts.
        log.append(request);
        ctx.state.markOnline(request.coraWaveId(), request.imei());
        out.fault = faults.value(faultKey(request.path));
        if (!out.fault.appliesTo(request.content()))
            out.fault = ServiceFault();
        // With closeConnection set the handler is not run at all, so its state changes do not
        // happen. Under the other faults it runs first, and what it changed stays changed even
        // when the client sees an error.
        if (!out.fault.closeConnection)
            out.reply = applyFault(out.fault, route(request));
    }
    // Called after the lock is released, so a listener may read the log or set faults without
    // deadlock.
    if (onLogged)
        onLogged(request.endpoint);
    return out;
}

ServiceReply LocalServiceCore::route(const ServiceRequest &request)
{
    if (const ServiceHandler *h = router.find(request))
        return (*h)(request);
    const bool api = request.path.endsWith(ServiceRouter::suffix());
    // A fixture file answers just those endpoints that have no handler; a known endpoint called
    // with the wrong method falls through to the 405.
    if (api && !router.hasEndpoint(request.endpoint)) {
        if (const auto fixed = ctx.catalogue.fixedReply(request.endpoint))
            return ServiceReply::envelope(*fixed);
    }
    if (api && router.hasEndpoint(request.endpoint))
        return ServiceReply::error(405, QStringLiteral("405"),
                                   QStringLiteral("method %1 not allowed on /%2").arg(request.method, request.path));
    return ServiceReply::error(404, QStringLiteral("404"), QStringLiteral("unknown path /%1").arg(request.path));
}

// The first three faults replace the reply and win in this order: status, redirect, HTML page. The
// later ones edit the real reply and can be combined.
ServiceReply LocalServiceCore::applyFault(const ServiceFault &fault, ServiceReply reply)
{
    if (fault.httpStatus)
        return ServiceReply::error(fault.httpStatus, QString::number(fault.httpStatus),
                                   QStringLiteral("injected failure"));
    if (!fault.redirectTo.isEmpty()) {
        ServiceReply moved = ServiceReply::raw(307, "text/plain", "moved");
        moved.extraHeaders.append({"Location", fault.redirectTo});
        return moved;
    }
    if (fault.htmlBody)
        return ServiceReply::raw(200, "text/html; charset=utf-8",
                                 "<!DOCTYPE html><html><head><title>502</title></head>"
                                 "<body><h1>Bad Gateway</h1></body></html>");
    if (!fault.contentPatch.isEmpty()) {
        QJsonObject root = reply.json();
        QJsonObject content = root.value(QStringLiteral("content")).toObject();
        for (auto it = fault.contentPatch.begin(); it != fault.contentPatch.end(); ++it)
            content.insert(it.key(), it.value());
        root.insert(QStringLiteral("content"), content);
        reply.body = QJsonDocument(root).toJson(QJsonDocument::Compact);
    }
    if (!fault.resultCode.isEmpty()) {
        QJsonObject root = reply.json();
        // Replaces the whole "result" object, so other fields it held are gone.
        root.insert(QStringLiteral("result"), QJsonObject{{QStringLiteral("code"), fault.resultCode}});
        reply.body = QJsonDocument(root).toJson(QJsonDocument::Compact);
    }
    if (fault.padToBytes > 0) {
        // Still a well-formed reply: the padding is one more text entry, put in as bytes (a JSON
        // document of tens of megabytes takes seconds to build on a loaded machine, past the
        // client's time-out).
        QJsonObject root = reply.json();
        root.insert(QStringLiteral("padding"), QString());
        QByteArray body = QJsonDocument(root).toJson(QJsonDocument::Compact);
        const QByteArray empty = "\"padding\":\"\"";
        // Measured with the empty entry already in: a 40-byte body padded to 100 gets 60 bytes. A
        // body that is already longer is left at its length.
        const qint64 room = qMax<qint64>(0, fault.padToBytes - body.size());
        // The -1 puts the filler between the two quotes of the empty value.
        body.insert(body.indexOf(empty) + empty.size() - 1, QByteArray(qsizetype(room), 'x'));
        reply.body = body;
    }
    if (fault.xmlContentType)
        reply.contentType = "application/xml";
    return reply;
}
