#pragma once
// Decides what a finished transfer means: a reply object for the success callback or an error.
#include "net/HTTPError.h"
#include "net/HTTPTransfer.h"

#include <QByteArrayList>
#include <QJsonObject>

class HTTPReplyReader
{
public:
    // The reply types the service's JSON may come as.
    static const QByteArrayList &acceptedContentTypes();
    static bool isAcceptedContentType(const QByteArray &contentType);

    // Fills `reply` and answers NoError, or answers the failure.
    static HTTPError read(const HTTPTransferResult &result, QJsonObject *reply);
};
