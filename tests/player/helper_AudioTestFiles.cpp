/*
 * Builds a set of audio files, a text file and an image in one temporary folder and hands out
 * their paths. The first call of files() does the work and later calls return the same object.
 * Paths go into a local copy that replaces the shared one only after every write has succeeded, so
 * a test gets either the whole set or an empty dir.
 */
#include "helper_AudioTestFiles.h"
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace fixtures {

const Files &files()
{
    static QTemporaryDir tmp;
    static Files f;
    static bool made = false;
    if (made)
        return f;
    // Set before the work starts, so a failed attempt is not repeated: later calls return the
    // still empty set at once.
    made = true;
    const QString d = tmp.path();
    Files out;
    out.dir = d;

    Spec s16;
    s16.frames = 44100 * 7 / 2;
    s16.signal = counter();
    s16.tags = {{QStringLiteral("TITLE"), QStringLiteral("计数")},
                {QStringLiteral("ARTIST"), QStringLiteral("First")},
                {QStringLiteral("AlbumArtist"), QStringLiteral("Second")},
                {QStringLiteral("ALBUM"), QStringLiteral("Fixtures")}};
    s16.cover = pngCover();
    out.flac16 = d + QStringLiteral("/a16.flac");

    Spec s24;
    s24.sampleRate = 96000;
    s24.bits = 24;
    s24.frames = 96000 * 2;
    s24.signal = counter();
    s24.tags = {{QStringLiteral("TITLE"), QStringLiteral("Hi-res")}};
    out.flac24 = d + QStringLiteral("/a24.flac");

    Spec sl;
    sl.sampleRate = 8000;
    sl.channels = 1;
    // 2999 tenths of a second: 23992000 / 10 = 2399200 frames. Multiplying first keeps the
    // fraction that 2999 / 10 would drop in integers.
    sl.frames = 8000 * 2999 / 10;
    sl.signal = sweep(sl.frames, 8000);
    out.flacLong = d + QStringLiteral("/long.flac");

    Spec mp3;
    mp3.codec = QStringLiteral("libmp3lame");
    mp3.frames = 44100 * 2;
    mp3.signal = sweep(mp3.frames, 44100);
    mp3.tags = {{QStringLiteral("title"), QStringLiteral("Lame")},
                {QStringLiteral("artist"), QStringLiteral("Encoder")}};
    out.mp3 = d + QStringLiteral("/a.mp3");

    Spec wav;
    wav.codec = QStringLiteral("pcm_s16le");
    wav.frames = 44100;
    wav.signal = counter();
    out.wavPcm = d + QStringLiteral("/a.wav");

    out.dsf = d + QStringLiteral("/a.dsf");
    out.notAudio = d + QStringLiteral("/notes.flac");
    out.png = d + QStringLiteral("/cover.png");

    QString err;
    // The chain stops at the first failure, so nothing after it is written.
    bool ok = writeAudio(out.flac16, s16, &err) && writeAudio(out.flac24, s24, &err)
              && writeAudio(out.flacLong, sl, &err) && writeAudio(out.mp3, mp3, &err)
              && writeAudio(out.wavPcm, wav, &err)
              && writeDsf(out.dsf, 2.0,
                          {{QStringLiteral("TIT2"), QStringLiteral("Bits")},
                           {QStringLiteral("TPE1"), QStringLiteral("Delta")},
                           {QStringLiteral("TALB"), QStringLiteral("Sigma")}});
    QFile t(out.notAudio);
    ok = ok && t.open(QIODevice::WriteOnly) && t.write("not music at all\n") > 0;
    t.close();
    QFile p(out.png);
    ok = ok && p.open(QIODevice::WriteOnly) && p.write(pngCover()) > 0;
    p.close();
    if (!ok) {
        qWarning() << "fixtures:" << err;
        return f;
    }
    // Published only here; the failure path above leaves f with its empty dir.
    f = out;
    return f;
}

} // namespace fixtures
