/*
 * Builds a fixed set of test tracks and turns them into the JSON objects of the replies. The
 * constructor makes each track, fills in its qualities and hands it to addTrack, which also
 * derives one stream per quality. Lookups then go by music id to a track or by index id to a
 * stream. Nothing is added after construction, so the pointers given out hold as long as the
 * catalogue does.
 */
#include "slices/SliceCatalogue.h"

#include <QJsonArray>

namespace {

// The bitrate is only a label for the reply: addTrack gives each stream kSampleRate, so an entry
// labelled 192kHz still streams at 44100 Hz.
SliceQuality quality(qint64 musicId, qint64 indexId, bool permission, bool selected, const char *type,
                     const char *bitrate)
{
    SliceQuality q;
    q.musicId = musicId;
    q.indexId = indexId;
    q.permission = permission;
    q.selected = selected;
    q.type = QString::fromLatin1(type);
    q.format = QStringLiteral("FLAC");
    q.bitrate = QString::fromLatin1(bitrate);
    return q;
}

// Derives the descriptive fields from the id: 101 gives "Artist 101", album id 601 and "Album
// 601", and odd ids count as hi-res. The qualities stay empty for the caller to fill in before
// addTrack.
SliceTrack makeTrack(qint64 id, const char *name, qint64 samples)
{
    SliceTrack t;
    t.musicId = id;
    t.musicName = QString::fromUtf8(name);
    t.artist = QStringLiteral("Artist %1").arg(id);
    t.player = QStringLiteral("Performer %1").arg(id);
    t.albumId = 500 + id;
    t.albumName = QStringLiteral("Album %1").arg(500 + id);
    t.isHiRes = (id % 2) == 1;
    t.samples = samples;
    return t;
}

} // namespace

SliceCatalogue::SliceCatalogue()
{
    // 4410 * 10 = 44100 sample frames, one second at kSampleRate.
    const qint64 slice = qint64(kFrameSize) * kSegmentSize;

    // 3 * 44100 + 22050 = 154350 samples, so the fourth slice is only half full.
    SliceTrack four = makeTrack(TrackFour, "Counter Four", slice * 3 + slice / 2);
    // The first three entries each fail one part of the quality rule.
    four.qualities = {quality(TrackFour, 9101, false, true, "streaming", "24bit/192kHz"),
                      quality(TrackFour, 9102, true, false, "streaming", "24bit/96kHz"),
                      quality(TrackFour, 9103, true, true, "download", "24bit/48kHz"),
                      quality(TrackFour, 1000 + TrackFour, true, true, "streaming", "16bit/44.1kHz")};
    addTrack(four);

    // 2 * 44100 + 11025 = 99225 samples: two full slices and a quarter of a third.
    SliceTrack three = makeTrack(TrackThree, "Counter Three", slice * 2 + slice / 4);
    three.qualities = {quality(TrackThree, 1000 + TrackThree, true, true, "streaming", "16bit/44.1kHz"),
                       quality(TrackThree, 9202, true, false, "streaming", "24bit/96kHz")};
    addTrack(three);

    SliceTrack locked = makeTrack(TrackLocked, "Locked", slice * 2);
    // Each entry fails one condition: the first is not permitted, the second is not "streaming"
    // and the third is not selected.
    locked.qualities = {quality(TrackLocked, 1000 + TrackLocked, false, true, "streaming", "24bit/96kHz"),
                        quality(TrackLocked, 9302, true, true, "download", "16bit/44.1kHz"),
                        quality(TrackLocked, 9303, true, false, "streaming", "16bit/44.1kHz")};
    addTrack(locked);

    // In the catalogue this is an ordinary playable track; nothing in its entry marks the device
    // limit.
    SliceTrack busy = makeTrack(TrackDeviceLimit, "Device Limit", slice * 2);
    busy.qualities = {quality(TrackDeviceLimit, 1000 + TrackDeviceLimit, true, true, "streaming", "16bit/44.1kHz")};
    addTrack(busy);

    SliceTrack broken = makeTrack(TrackBrokenIndex, "Broken Index", slice * 2);
    broken.qualities = {quality(TrackBrokenIndex, 1000 + TrackBrokenIndex, true, true, "streaming", "16bit/44.1kHz")};
    addTrack(broken);

    // 9 * 44100 + 22050 = 418950 samples, so the tenth slice is half full.
    SliceTrack ten = makeTrack(TrackTen, "Counter Ten", slice * 9 + slice / 2);
    ten.qualities = {quality(TrackTen, 1000 + TrackTen, true, true, "streaming", "16bit/44.1kHz")};
    addTrack(ten);
}

// Needs the qualities to be complete, since the streams are made from them here. Index ids must be
// unique across all tracks: a repeated one would replace the earlier stream in the map.
void SliceCatalogue::addTrack(SliceTrack t)
{
    for (const SliceQuality &q : t.qualities) {
        SliceStream s;
        s.indexId = q.indexId;
        s.musicId = t.musicId;
        s.sampleRate = kSampleRate;
        s.frameSize = kFrameSize;
        s.segmentSize = kSegmentSize;
        s.samples = t.samples;
        m_streams.insert(s.indexId, s);
    }
    // The track is moved only after the loop, which still reads its qualities.
    m_tracks.append(std::move(t));
}

// Searches the list in order and returns null for an unknown id. The pointer refers to the
// catalogue's own entry.
const SliceTrack *SliceCatalogue::track(qint64 musicId) const
{
    for (const SliceTrack &t : m_tracks)
        if (t.musicId == musicId)
            return &t;
    return nullptr;
}

// Any quality's index id finds a stream, including those without permission; the caller has to
// check the quality itself.
const SliceStream *SliceCatalogue::stream(qint64 indexId) const
{
    auto it = m_streams.constFind(indexId);
    return it == m_streams.constEnd() ? nullptr : &it.value();
}

QJsonObject SliceCatalogue::detailContent(const SliceTrack &t) const
{
    QJsonArray models;
    for (const SliceQuality &q : t.qualities) {
        models.append(QJsonObject{{"musicId", q.musicId},
                                  {"indexId", q.indexId},
                                  {"permission", q.permission},
                                  {"selected", q.selected},
                                  {"type", q.type},
                                  {"format", q.format},
                                  {"bitrate", q.bitrate}});
    }
    // The duration is a fraction of seconds here: 154350 samples give 3.5. The artist goes out
    // under both "singer" and "artist".
    return QJsonObject{{"musicId", t.musicId},
                       {"musicName", t.musicName},
                       {"singer", t.artist},
                       {"artist", t.artist},
                       {"player", t.player},
                       {"composer", QStringLiteral("Composer %1").arg(t.musicId)},
                       {"conductor", QString()},
                       {"albumName", t.albumName},
                       {"description", QStringLiteral("A generated counter signal.")},
                       {"icon", QString()},
                       {"albumId", t.albumId},
                       {"duration", double(t.samples) / kSampleRate},
                       {"isHiRes", t.isHiRes},
                       {"isFollow", false},
                       {"playModels", models}};
}

// The caller supplies baseUrl because the catalogue does not know which address serves the slices.
// "samples" is the length of the whole stream, not of one slice.
QJsonObject SliceCatalogue::segmentIndexContent(const SliceStream &s, const QString &baseUrl) const
{
    return QJsonObject{{"baseUrl", baseUrl},           {"names", QJsonArray::fromStringList(s.names())},
                       {"segmentSize", s.segmentSize}, {"frameSize", s.frameSize},
                       {"sampleRate", s.sampleRate},   {"samples", s.samples},
                       {"musicId", s.musicId},         {"indexId", s.indexId}};
}

QJsonObject SliceCatalogue::freeTrialItem(const SliceTrack &t) const
{
    // The duration is text in whole seconds, cut by the integer division: 154350 samples give "3",
    // where detailContent gives 3.5.
    return QJsonObject{{"albumId", t.albumId},   {"albumName", t.albumName},
                       {"artist", t.artist},     {"duration", QString::number(t.samples / kSampleRate)},
                       {"largeIcon", QString()}, {"musicId", t.musicId},
                       {"name", t.musicName},    {"rights", 1},
                       {"smallIcon", QString()}};
}
