#pragma once
#include "slices/SliceCatalogue.h"
#include "slices/SliceFault.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QTcpServer>
#include <functional>
#include <map>

class QTcpSocket;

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

    // Encoded slice bytes (cached), also for tests that want to compare.
    QByteArray sliceBytes(const SliceStream &stream, int slice);

    // "indexId/slice" of every request in arrival order, with the status answered (0 = cut off).
    struct Hit { qint64 indexId; int slice; int status; };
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

    const SliceCatalogue *m_catalogue;
    QTcpServer m_server;
    mutable QMutex m_mutex;
    QHash<QPair<qint64, int>, SliceFault> m_faults;
    QList<std::function<void()>> m_held; // replies kept until releaseHeld()
    std::map<qint64, SliceStream> m_extra; // node-based: pointers to entries stay valid
    QHash<QPair<qint64, int>, QByteArray> m_cache;
    QList<Hit> m_hits;
    QHash<QPair<qint64, int>, int> m_asked;
    int m_sliceDelayMs = 0;
    qint64 m_sliceRate = 0;
};
