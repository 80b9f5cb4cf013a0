/*
 * Builds a two-track streaming case and checks how its slices were fetched. shortSliceFixtures()
 * writes changed fixtures, and the service has to be started from that folder before
 * streamedCase() can find streams of the right slice length and derive the playlist, the reference
 * PCM and the joins from them. After playback askedOnce() reads the slice server's request counts.
 * kTracks names the same two tracks in all three steps.
 */
#include "helper_StreamedLinks.h"

#include "LocalService.h"
#include "foundation/TQAppConfig.h"
#include "slices/SliceServer.h"
#include "slices/SliceSignal.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace streamedlinks {

namespace {
bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + QLatin1Char('/') + QDir(from).relativeFilePath(src);
        QDir().mkpath(QFileInfo(dst).absolutePath());
        // QFile::copy() does not overwrite, so a file left by an earlier copy has to go first or
        // the whole copy would fail.
        QFile::remove(dst);
        if (!QFile::copy(src, dst))
            return false;
    }
    return true;
}

// The track's quality entry in short slices, and its duration to match.
void shorten(QJsonObject &track, qint64 indexId, int segments)
{
    // Qt's JSON getters return copies, so the changed entry goes back into the array and the array
    // back into the track.
    QJsonArray models = track.value(QStringLiteral("playModels")).toArray();
    for (qsizetype i = 0; i < models.size(); ++i) {
        QJsonObject q = models.at(i).toObject();
        if (q.value(QStringLiteral("indexId")).toInteger() != indexId)
            continue;
        QJsonObject s = q.value(QStringLiteral("slices")).toObject();
        // segmentSize times frameSize must equal kSliceFrames (10 * 4096 = 40960), or
        // streamedCase() refuses the stream.
        s.insert(QStringLiteral("segmentSize"), 10);
        s.insert(QStringLiteral("frameSize"), 4096);
        s.insert(QStringLiteral("segments"), segments);
        q.insert(QStringLiteral("slices"), s);
        models.replace(i, q);
        // Whole seconds, rounded down: 5 slices give 204800 / 44100 = 4, and 3 slices give 122880
        // / 44100 = 2.
        track.insert(QStringLiteral("duration"), qint64(segments) * kSliceFrames / 44100);
    }
    track.insert(QStringLiteral("playModels"), models);
}
} // namespace

QString shortSliceFixtures(const QString &dir)
{
    const QString out = dir + QStringLiteral("/fixtures");
    if (!copyTree(LocalService::defaultFixturesDir(), out))
        return {};
    QFile f(out + QStringLiteral("/albums.json"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
    f.close();
    QJsonArray albums = root.value(QStringLiteral("albums")).toArray();
    // Each level is taken out as a copy and put back after its children are done, from the track
    // up to the root; leaving out one replace() or insert() would lose the edits below it.
    for (qsizetype a = 0; a < albums.size(); ++a) {
        QJsonObject album = albums.at(a).toObject();
        QJsonArray cds = album.value(QStringLiteral("cdList")).toArray();
        for (qsizetype c = 0; c < cds.size(); ++c) {
            QJsonObject cd = cds.at(c).toObject();
            QJsonArray tracks = cd.value(QStringLiteral("musiclist")).toArray();
            for (qsizetype t = 0; t < tracks.size(); ++t) {
                QJsonObject track = tracks.at(t).toObject();
                const qint64 id = track.value(QStringLiteral("musicId")).toInteger();
                if (id == kTracks[0][0])
                    shorten(track, kTracks[0][1], 5);
                else if (id == kTracks[1][0])
                    shorten(track, kTracks[1][1], 3);
                tracks.replace(t, track);
            }
            cd.insert(QStringLiteral("musiclist"), tracks);
            cds.replace(c, cd);
        }
        album.insert(QStringLiteral("cdList"), cds);
        albums.replace(a, album);
    }
    root.insert(QStringLiteral("albums"), albums);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    f.write(QJsonDocument(root).toJson());
    return out;
}

Case streamedCase(SliceServer &slices)
{
    Case c;
    for (const auto &t : kTracks) {
        const SliceStream *s = slices.stream(t[1]);
        // An unknown stream or another slice length gives an empty Case, so callers can tell
        // failure by its empty entries.
        if (!s || s->samplesPerSlice() != kSliceFrames)
            return {};
        auto m = std::make_shared<TQLocalMusicModel>();
        m->musicId = t[0];
        m->title = QStringLiteral("t%1").arg(t[0]);
        c.entries << m;
        // The reference so far, in frames of 4 bytes, is where this track begins. It is 0 for the
        // first track, so trackChange is set by the second one alone.
        const qint64 base = c.reference.size() / 4;
        if (base > 0)
            c.trackChange = base;
        for (int i = 0; i < s->sliceCount(); ++i) {
            c.joins << base + s->sliceFirstFrame(i);
            if (slices.sliceBytes(*s, i).isEmpty())
                return {};
        }
        c.reference.reserve(c.reference.size() + s->samples * 4);
        for (qint64 n = 0; n < s->samples; ++n) {
            const qint16 f[2] = {SliceSignal::sample(s->seed(), n, 0), SliceSignal::sample(s->seed(), n, 1)};
            c.reference.append(reinterpret_cast<const char *>(f), 4);
        }
    }
    // The first entry is frame 0, where playback starts and nothing is joined to anything before
    // it.
    c.joins.removeFirst();
    return c;
}

QString askedOnce(const SliceServer &slices)
{
    QStringList wrong;
    for (const auto &t : kTracks) {
        const SliceStream *s = slices.stream(t[1]);
        for (int i = 0; s && i < s->sliceCount(); ++i) {
            const int n = slices.timesAsked(t[1], i);
            // Zero is reported as well as two or more, so a slice never fetched shows up just like
            // one fetched again.
            if (n != 1)
                wrong << QStringLiteral("%1/%2 asked %3 times").arg(t[1]).arg(i).arg(n);
        }
    }
    return wrong.join(QStringLiteral(", "));
}

QString slicePath(qint64 musicId, qint64 indexId, int slice)
{
    // The slice number is padded to four digits: slice 3 of the first track ends in
    // 3000000021/700021/0003.flac.
    return QStringLiteral("%1/%2/%3/%4.flac")
        .arg(TQAppConfig::streamCachePath())
        .arg(musicId)
        .arg(indexId)
        .arg(slice, 4, 10, QLatin1Char('0'));
}

} // namespace streamedlinks
