#pragma once
#include "slices/SliceStream.h"
#include <QJsonObject>
#include <QList>
#include <QMap>

// One quality entry of a catalogue track, as the track-detail reply lists it.
struct SliceQuality
{
    qint64 musicId = 0;
    qint64 indexId = 0;
    bool permission = false;
    bool selected = false;
    QString type;
    QString format;
    QString bitrate;
};

// A streamed track of the local service's catalogue.
struct SliceTrack
{
    qint64 musicId = 0;
    QString musicName;
    QString artist;
    QString player;
    qint64 albumId = 0;
    QString albumName;
    bool isHiRes = false;
    qint64 samples = 0;
    QList<SliceQuality> qualities;
};

// The streamed part of the catalogue: tracks, their qualities and the stream behind each quality.
// Ids are public so tests can name the cases:
//   101  four slices (3.5 s); only its fourth quality is permitted, selected and "streaming"
//   102  three slices (2.25 s)
//   103  no playable quality
//   104  its slice index answers 1301 (device limit)
//   105  its slice index answers code 0 without a usable index
//   106  ten slices (9.5 s)
// Index ids: 1000 + music id for the playable stream; the others (9xxx) carry their own signal.
class SliceCatalogue
{
public:
    enum : qint64 {
        TrackFour = 101,
        TrackThree = 102,
        TrackLocked = 103,
        TrackDeviceLimit = 104,
        TrackBrokenIndex = 105,
        TrackTen = 106
    };
    static constexpr int kSampleRate = 44100;
    static constexpr int kFrameSize = 4410;
    static constexpr int kSegmentSize = 10; // one-second slices

    SliceCatalogue();

    const QList<SliceTrack> &tracks() const { return m_tracks; }
    const SliceTrack *track(qint64 musicId) const;
    const SliceStream *stream(qint64 indexId) const;
    QList<qint64> freeTrialMusicIds() const { return {TrackFour, TrackThree, TrackTen}; }

    // "content" objects of the replies.
    QJsonObject detailContent(const SliceTrack &t) const;
    QJsonObject segmentIndexContent(const SliceStream &s, const QString &baseUrl) const;
    QJsonObject freeTrialItem(const SliceTrack &t) const;

private:
    void addTrack(SliceTrack t);

    QList<SliceTrack> m_tracks;
    QMap<qint64, SliceStream> m_streams;
};
