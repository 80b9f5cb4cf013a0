#pragma once
// What the client sends to the service and takes back, by endpoint, from the watch's making on.
// A test that shows a reply changes nothing (it came too late, or for a page that has gone) waits
// here until the reply has reached the client's callbacks, and only then checks; a test that shows
// nothing is sent checks sent() right after the action, on the client's side, instead of waiting
// for the service to see nothing.
#include "ServiceRouter.h"
#include "net/HTTPWorker.h"

#include <QHash>
#include <QObject>
#include <QTest>
#include <QUrl>

namespace cwtest {

class NetworkWatch
{
public:
    NetworkWatch()
    {
        HTTPWorker *worker = HTTPWorker::shared();
        QObject::connect(worker, &HTTPWorker::submitted, &m_receiver,
                         [this](const QUrl &url) { ++m_sent[endpointOf(url)]; });
        QObject::connect(worker, &HTTPWorker::delivered, &m_receiver,
                         [this](const QUrl &url) { ++m_delivered[endpointOf(url)]; });
    }
    NetworkWatch(const NetworkWatch &) = delete;
    NetworkWatch &operator=(const NetworkWatch &) = delete;

    // "streaming/home/get", or a path such as "images/a.png".
    int sent(const QString &endpoint) const { return m_sent.value(endpoint); }
    int sentToAny() const
    {
        int all = 0;
        for (const int n : m_sent)
            all += n;
        return all;
    }
    int delivered(const QString &endpoint) const { return m_delivered.value(endpoint); }
    int deliveredToAny() const
    {
        int all = 0;
        for (const int n : m_delivered)
            all += n;
        return all;
    }

    // Until at least `count` requests to the endpoint went out since the watch was made and the
    // reply of every one of them reached its callbacks (or was dropped for want of an owner).
    [[nodiscard]] bool waitDelivered(const QString &endpoint, int count = 1, int timeoutMs = 20000) const
    {
        return QTest::qWaitFor([&] { return sent(endpoint) >= count && delivered(endpoint) >= sent(endpoint); },
                               timeoutMs);
    }

    // Until the reply of every request sent since the watch was made has reached its callbacks,
    // including requests those callbacks sent.
    [[nodiscard]] bool waitAllDelivered(int timeoutMs = 20000) const
    {
        return QTest::qWaitFor([&] { return deliveredToAny() >= sentToAny(); }, timeoutMs);
    }

    static QString endpointOf(const QUrl &url) { return ServiceRouter::endpointOf(url.path()); }

private:
    QHash<QString, int> m_sent;
    QHash<QString, int> m_delivered;
    QObject m_receiver; // last: gone, with its connections, before the counts
};

} // namespace cwtest
