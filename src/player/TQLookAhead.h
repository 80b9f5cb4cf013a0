#pragma once
// The look-ahead of the streamed road: while a track plays, the queue entry that follows it is
// chosen and its slice index fetched and handed to the engine, so the engine can chain it
// without a gap. Each look-ahead is kept under the engine's token until its track is heard.
#include "models/SliceInfoModel.h"
#include "models/TQLocalMusicModel.h"
#include "models/TQStreamingMusicModel.h"
#include "player/TQPlaybackRequests.h"

#include <QHash>
#include <QObject>

class QXAudioEngine;
class TQPlayListInstance;

class TQLookAhead : public QObject
{
    Q_OBJECT
public:
    struct Future
    {
        TQLocalMusicModelPtr entry;
        TQStreamingMusicModelPtr details;
        SliceInfoModelPtr slices;
    };

    TQLookAhead(QXAudioEngine *engine, TQPlayListInstance *queue, TQPlaybackRequests requests,
                QObject *parent = nullptr);

    // Chooses what follows the track being read (chained under `after`, or the entry heard when
    // it was not chained) and asks for it; every answer, none included, is handed to the engine
    // under `token`, unless the look-aheads were forgotten meanwhile. False when no streamed
    // entry follows.
    bool ask(quint64 token, quint64 after);
    // The look-ahead of `token`, whose track is heard now; the older ones can no longer be chained.
    Future take(quint64 token);
    // Drops every look-ahead: they follow a track that was stopped.
    void forget()
    {
        m_futures.clear();
        ++m_generation;
    }
    // The details of the last look-ahead that fetched them.
    TQStreamingMusicModelPtr nextSongMusicModel() const { return m_nextSongMusicModel; }

    // The result code of a slice-index reply (a number or a text).
    static int resultCode(const QJsonObject &reply);

signals:
    // The service refused the look-ahead: too many devices online.
    void deviceFull();
    // A look-ahead's details came after its track was heard.
    void detailsAfterChain(const TQStreamingMusicModelPtr &details, qint64 musicId);

private:
    // The answer for `token`, unless it was asked for before the last forget().
    void answer(quint64 generation, quint64 token, const SliceInfoModelPtr &slices);
    void fromSliceIndex(quint64 generation, quint64 token, qint64 indexId, const TQLocalMusicModelPtr &entry,
                        const TQStreamingMusicModelPtr &details);

    QXAudioEngine *m_engine;
    TQPlayListInstance *m_queue;
    TQPlaybackRequests m_requests;
    QHash<quint64, Future> m_futures; // by the engine's track token
    quint64 m_generation = 0;
    TQStreamingMusicModelPtr m_nextSongMusicModel;
};
