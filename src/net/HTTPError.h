#pragma once
// The error a failed request hands its failure callback: what went wrong, with the HTTP status
// and body when a reply arrived.
#include <QByteArray>
#include <QString>

struct HTTPError
{
    enum Code {
        NoError = 0,
        Network = 1,     // no connection, connection dropped, host not found, TLS failure…
        Timeout = 2,     // no complete reply within the request's time-out
        HttpStatus = 3,  // a status outside 200–299
        ContentType = 4, // a reply type other than the accepted ones
        Parse = 5,       // the body is not a JSON object
        File = 6,        // a download could not be written
        TooLarge = 7,    // the reply passed the size cap and was refused
    };

    static QString domain() { return QStringLiteral("cw.net.HTTPTool"); }

    Code code = NoError;
    QString description;
    int httpStatus = 0;   // 0 when no reply arrived
    int networkError = 0; // QNetworkReply::NetworkError of the transfer
    QByteArray body;      // the reply body, when one arrived

    bool isError() const { return code != NoError; }
};
