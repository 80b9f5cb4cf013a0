#pragma once
// The wire protocol under every request operation: a POST with the JSON envelope
// {"header":{"coraWaveId","imei"},"content"} or a plain GET, an optional network spinner for this
// one request (asked of whoever listens to HTTPWorker), and exactly one callback on the main
// thread when it ends.
#include "net/HTTPError.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class HTTPWorker;

class HTTPTool
{
public:
    using Success = std::function<void(const QJsonObject &reply)>;
    using Failure = std::function<void(const HTTPError &error)>;
    using Progress = std::function<void(qint64 received, qint64 total)>;
    using DownloadDone = std::function<void(const QString &filePath)>;
    using Destination = std::function<QString(const QString &proposedPath)>;

    // Callable from any thread; returns at once. `parameters` becomes "content" (left out when
    // absent). When `context` is given and destroyed before the reply, neither callback runs.
    static void POST(const QString &url, const std::optional<QJsonObject> &parameters, bool showHUD, Success success,
                     Failure failure, QObject *context = nullptr);
    // Parameters go into the query string; no envelope, no user or device id.
    static void GET(const QString &url, const std::optional<QJsonObject> &parameters, bool showHUD, Success success,
                    Failure failure, QObject *context = nullptr);
    // Downloads `url` into the file `destinationPath` (the destination callback may choose another
    // path first); the file appears under its name only once it is complete.
    static void downloadWithurl(const QString &url, const QString &destinationPath, DownloadDone success,
                                Failure failure, Progress progress = {}, Destination destination = {},
                                QObject *context = nullptr);

    // The shared client every transfer goes through.
    static HTTPWorker *ToolManager();

    // The request body POST sends (indented JSON).
    static QByteArray envelope(const std::optional<QJsonObject> &parameters);

    // Whole-request time-out of POST and GET, and the idle time-out of downloads.
    static void setRequestTimeout(int ms);
    static int requestTimeout();
};
