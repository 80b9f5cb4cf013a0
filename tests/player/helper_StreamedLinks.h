#pragma once
// Two streamed tracks of the local service cut into short slices (5 and 3 of 40,960 frames,
// 0.93 s each), as the device test and the gap benchmark play them over slow links.
#include "models/TQLocalMusicModel.h"

#include <QByteArray>
#include <QList>
#include <QString>

class SliceServer;

namespace streamedlinks {

constexpr qint64 kTracks[2][2] = {{3000000021, 700021}, {3000000022, 700022}}; // music id, index id
constexpr int kSliceFrames = 4096 * 10;

// Writes a copy of the service's fixtures into `dir` with the two tracks in short slices and
// returns the folder to start the service with (empty on failure).
QString shortSliceFixtures(const QString &dir);

struct Case
{
    QList<TQLocalMusicModelPtr> entries;
    QByteArray reference;   // what the device should play, s16 stereo at 44.1 kHz
    QList<qint64> joins;    // reference frames where a slice or the second track begins
    qint64 trackChange = 0; // the join where the second track begins
};
// The slices are encoded here once, so a reply's time is the link's alone.
Case streamedCase(SliceServer &slices);

// Every slice of both tracks was asked for exactly once; else which was not, and how often.
QString askedOnce(const SliceServer &slices);

// "<cache>/<musicId>/<indexId>/<slice>.flac", as the player names a slice in the cache.
QString slicePath(qint64 musicId, qint64 indexId, int slice);

} // namespace streamedlinks
