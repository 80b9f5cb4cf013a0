#pragma once
// A misbehaviour the local service can be told to show for one path.
#include <QJsonObject>
#include <QString>

struct ServiceFault
{
    int delayMs = 0;              // answer only after this long (the client's time-out can fire first)
    int httpStatus = 0;           // non-zero: answer with this status and a JSON error envelope
    bool htmlBody = false;        // answer an HTML page as text/html with status 200
    bool xmlContentType = false;  // answer the normal body, but typed application/xml
    bool closeConnection = false; // drop the connection without answering
    QString resultCode;           // non-empty: the normal content, but with this "result"."code"
    QByteArray redirectTo;        // non-empty: answer 307 with this Location (any URL)
    qint64 padToBytes = 0;        // non-zero: the normal reply, grown to at least this size
    QJsonObject whenContent;      // non-empty: only requests whose "content" holds these values (type and all)
    QJsonObject contentPatch;     // non-empty: the normal reply with these values set in its "content"

    bool appliesTo(const QJsonObject &content) const
    {
        for (auto it = whenContent.begin(); it != whenContent.end(); ++it)
            if (content.value(it.key()) != it.value())
                return false;
        return true;
    }

    static ServiceFault delay(int ms)
    {
        ServiceFault f;
        f.delayMs = ms;
        return f;
    }
    static ServiceFault status(int code)
    {
        ServiceFault f;
        f.httpStatus = code;
        return f;
    }
    static ServiceFault html()
    {
        ServiceFault f;
        f.htmlBody = true;
        return f;
    }
    static ServiceFault xml()
    {
        ServiceFault f;
        f.xmlContentType = true;
        return f;
    }
    static ServiceFault dropConnection()
    {
        ServiceFault f;
        f.closeConnection = true;
        return f;
    }
    static ServiceFault code(const QString &c)
    {
        ServiceFault f;
        f.resultCode = c;
        return f;
    }
    static ServiceFault redirect(const QByteArray &location)
    {
        ServiceFault f;
        f.redirectTo = location;
        return f;
    }
    static ServiceFault padded(qint64 bytes)
    {
        ServiceFault f;
        f.padToBytes = bytes;
        return f;
    }
    static ServiceFault patched(const QJsonObject &content)
    {
        ServiceFault f;
        f.contentPatch = content;
        return f;
    }
    // Late answers to some requests only, so a later request's reply can overtake them.
    static ServiceFault delayWhen(int ms, const QJsonObject &content)
    {
        ServiceFault f = delay(ms);
        f.whenContent = content;
        return f;
    }
};
