#pragma once
// One transfer as the worker thread runs it, and what came back.
#include <QByteArray>
#include <QNetworkRequest>
#include <QString>
#include <functional>

struct HTTPTransferResult
{
    int networkError = 0; // QNetworkReply::NetworkError
    QString errorString;
    int httpStatus = 0;
    QByteArray contentType;
    QByteArray body;
    bool timedOut = false;
    bool tooLarge = false; // the reply passed the transfer's size cap and was cut off
};

struct HTTPTransfer
{
    QNetworkRequest request;
    QByteArray verb; // "GET" or "POST"
    QByteArray body;
    int timeoutMs = 30000; // whole request, send to last byte
    // A reply body past this size is refused: no reply of the service comes near it.
    qint64 maxReplyBytes = 16 * 1024 * 1024;
    // Runs on the worker thread once the transfer has ended, exactly once.
    std::function<void(const HTTPTransferResult &)> done;
};

struct HTTPDownload
{
    QNetworkRequest request;
    QString destinationPath;
    int idleTimeoutMs = 30000;                                   // without a byte for this long the download fails
    std::function<void(qint64 received, qint64 total)> progress; // worker thread
    // Runs on the worker thread once: an empty error text means the file is complete at its path.
    std::function<void(const HTTPTransferResult &, const QString &fileError)> done;
};
