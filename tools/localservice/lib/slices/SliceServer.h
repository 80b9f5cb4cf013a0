#pragma once
#include "slices/SliceCatalogue.h"
#include "slices/SliceFault.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>
#include <functional>
#include <map>

class QTcpSocket;
class BodySender;

// Serves the FLAC slices of the catalogue's streams over plain HTTP on 127.0.0.1:
// GET /slices/<indexId>/<name>. A small server of its own (not the API's), so a reply can be
// delayed, failed or cut off in the middle of its body.
class SliceServer : public QObject
{
    Q_OBJECT
public:
    explicit SliceServer(const SliceCatalogue *catalogue, QObject *parent = nullptr);
    ~SliceServer() override;

    bool listen(quint16 port = 0);
    quint16 port() const;
    QString baseUrl(qint64 indexId) const;

    // Streams served besides the catalogue's own (for instance the API catalogue's qualities).
    void addStream(const SliceStream &stream);
    const SliceStream *stream(qint64 indexId) const;

    void setFault(qint64 indexId, int slice, const SliceFault &fault);
    // Also answers the requests held.
    void clearFaults();
    // Answers the requests a fault's holdTimes kept waiting (on the server's thread).
    void releaseHeld();

    // A slower link for every slice: each reply starts this long after its request, and each
    // connection sends at most this many bytes a second (0: no limit).
    void setSliceDelayMs(int ms);
    void setSliceRate(qint64 bytesPerSecond);
    // One link for every slice reply: all of them together send at most this many bytes a second,
    // shared evenly among the replies under way (0: no limit).
    void setLinkRate(qint64 bytesPerSecond);

    // The network between the player and the slices goes away. Refused: nothing listens (a
    // connection is refused at once) and replies under way are cut. BlackHole: connections are
    // taken and never answered, and replies under way send nothing more. Either way a connection
    // of the outage stays dead once it is over; new ones are answered again. Any thread.
    enum class Outage { None, Refused, BlackHole };
    void setOutage(Outage outage);
    // Connections taken during a black hole (never answered), since the last clearHits().
    int connectionsHeld() const;

    // Encoded slice bytes (cached), also for tests that want to compare.
    QByteArray sliceBytes(const SliceStream &stream, int slice);

    // "indexId/slice" of every request in arrival order, with the status answered (0 = cut off).
    struct Hit
    {
        qint64 indexId;
        int slice;
        int status;
    };
    QList<Hit> hits() const;
    // Requests that arrived for the slice (answered or not yet), since the last clearHits().
    int timesAsked(qint64 indexId, int slice) const;
    void clearHits();

signals:
    void sliceRequested(qint64 indexId, int slice, int status);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QByteArray &path, bool head);
    void record(qint64 indexId, int slice, int status);
    void applyOutage(Outage outage);
    void shapeLink();
    void addSender(BodySender *sender);

    const SliceCatalogue *m_catalogue;
    QTcpServer m_server;
    mutable QMutex m_mutex;
    QHash<QPair<qint64, int>, SliceFault> m_faults;
    QList<std::function<void()>> m_held;   // replies kept until releaseHeld()
    std::map<qint64, SliceStream> m_extra; // node-based: pointers to entries stay valid
    QHash<QPair<qint64, int>, QByteArray> m_cache;
    QList<Hit> m_hits;
    QHash<QPair<qint64, int>, int> m_asked;
    int m_sliceDelayMs = 0;
    qint64 m_sliceRate = 0;
    qint64 m_linkRate = 0;
    Outage m_outage = Outage::None;
    quint16 m_listenPort = 0; // kept across a refusing outage
    int m_holeConnections = 0;
    // On the server's thread: the replies sending, and the link's clock.
    QList<QPointer<BodySender>> m_senders;
    QTimer m_link;
    QElapsedTimer m_linkClock;
};
