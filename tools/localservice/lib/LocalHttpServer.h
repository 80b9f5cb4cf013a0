#pragma once
// The HTTP side of the local service: turns each request into a ServiceRequest, hands it to the
// core and writes the answer, acting on the delay and connection faults itself.
#include <QAbstractHttpServer>

class LocalServiceCore;
struct ServiceReply;

class LocalHttpServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    explicit LocalHttpServer(LocalServiceCore *core, QObject *parent = nullptr);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    static void write(QTcpSocket *socket, const ServiceReply &reply);
    LocalServiceCore *m_core;
};
