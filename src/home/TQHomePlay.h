#pragma once
// How the home tiles and rows hand tracks to the play queue: a whole album or song list fetched
// from the service, one track, or a list from an index.
#include "models/TQLocalMusicModel.h"

#include <QJsonObject>
#include <QList>
#include <QObject>

namespace TQHomePlay {
// A streamed-track record with just these fields set.
TQLocalMusicModelPtr streamedRecord(const QString &title, const QString &artist, qint64 musicId);
// Replaces the queue with the records and plays the one at `index` (an empty list changes nothing).
void playList(const QList<TQLocalMusicModelPtr> &records, qint64 index);

// The album's tracks, disc by disc, from an album-detail reply.
QList<TQLocalMusicModelPtr> albumRecords(const QJsonObject &reply);
// The song list's tracks from a song-list-detail reply ("content"."ret").
QList<TQLocalMusicModelPtr> songListRecords(const QJsonObject &reply);

// Stops playback, fetches the album (64-bit id) and plays all of it from its first track.
void playAlbum(qint64 albumId, QObject *context);
// The same for one of the service's song lists.
void playSongList(qint64 musiclistId, QObject *context);
} // namespace TQHomePlay
