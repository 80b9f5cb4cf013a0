#pragma once
// Queues whose sound at the device is known frame by frame and never repeats: two streamed
// tracks of the local service in short slices, and local FLAC files of a counter.
#include "helper_DeviceRecording.h"
#include "models/TQLocalMusicModel.h"

#include <QByteArray>
#include <QList>
#include <QString>

class LocalService;
class SliceServer;

namespace devicecases {

struct Case
{
    QList<TQLocalMusicModelPtr> entries;
    QByteArray reference; // what the device should play, s16 stereo at its rate
    QList<qint64> joins;  // reference frames where a slice or a track begins
    QList<qint64> starts; // reference frames where each entry begins
};

// The recording against the case's reference, followed across any silence or jump (no stretch
// of a reference repeats).
devicerec::Comparison compareHeard(const QByteArray &recorded, const Case &c);

TQLocalMusicModelPtr local(const QString &path);
void appendFrame(QByteArray &out, qint16 l, qint16 r);
// The counter's frame n: left counts, right says which run of 65536 frames it is in.
qint16 uniqueValue(qint64 n, int ch);

// The two streamed tracks, one after the other.
Case streamedCase(SliceServer &slices);
// One counter cut into two local FLAC files at an odd frame.
Case localCutCase(const QString &dir, int rate);
// One local counter file of five seconds at the device's rate.
Case localFileCase(const QString &dir, int rate);

// The real device (the null sink) at *rate, the local service with the streamed tracks in short
// slices (fixtures written into `dir`), a user logged in, full volume, the queue in sequence; an
// alert is logged and answered. False when any of it cannot be had.
bool startDevicePlayback(LocalService &service, SliceServer &slices, const QString &dir, int *rate);
// The same without asking the device for its rate (there may be no sound server yet).
bool startStreamedService(LocalService &service, SliceServer &slices, const QString &dir);

} // namespace devicecases
