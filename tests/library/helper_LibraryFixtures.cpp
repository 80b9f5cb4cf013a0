/*
 * Builds music folders on disk for tests. One entry point makes a small fixed tree once per
 * process, mixing tagged FLAC, DSF and MP3 files with cases such as a broken file, a hidden folder
 * and a link loop, and lists the titled files under its root that have a matching suffix. The
 * other fills a folder given by the caller with as many songs as asked, encoding one FLAC and one
 * MP3 and then joining different tags to those bytes, so the encoder runs only twice.
 */
#include "helper_LibraryFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace libfixtures {

// An empty signal is replaced by a sweep of the same length, computed for 44100 Hz.
bool writeFlac(const QString &path, const QList<QPair<QString, QString>> &tags, qint64 frames,
               const fixtures::Signal &signal)
{
    fixtures::Spec s;
    s.container = QStringLiteral("flac");
    s.frames = frames;
    s.signal = signal ? signal : fixtures::sweep(frames, 44100);
    s.tags = tags;
    return fixtures::writeAudio(path, s);
}

namespace {

// Success is carried along in ok: after the first failure the remaining writes are skipped by
// short-circuiting, but paths are still added to lib.tagged, so the list means something only when
// this returns true.
bool make(Library &lib)
{
    // Static, because the folder is deleted with this object; a local one would take the files
    // away on return.
    static QTemporaryDir dir;
    if (!dir.isValid())
        return false;
    const QString root = dir.path() + QStringLiteral("/Music");
    lib.root = root;
    lib.other = dir.path() + QStringLiteral("/Other");
    QDir d;
    bool ok = d.mkpath(root + "/Alpha") && d.mkpath(root + "/Sigma") && d.mkpath(root + "/Mpeg")
              && d.mkpath(root + "/.hidden") && d.mkpath(lib.other);

    // FLAC 24/96 with a cover; an album artist that must not replace the artist.
    for (const auto &[file, track] :
         QList<QPair<QString, QString>>{{"01.flac", "1/3"}, {"02.flac", "2/3"}, {"10.flac", "10"}}) {
        fixtures::Spec s;
        s.sampleRate = 96000;
        s.bits = 24;
        s.frames = 9600;
        s.signal = fixtures::sweep(s.frames, 96000);
        s.cover = fixtures::pngCover();
        // The part before the slash goes into the title: "1/3" gives "Alpha 1", and "10", having
        // no slash, is used whole.
        s.tags = {{"TITLE", "Alpha " + track.section('/', 0, 0)},
                  {"ARTIST", "周杰伦"},
                  {"ALBUMARTIST", "Various"},
                  {"ALBUM", "Alpha"},
                  {"TRACKNUMBER", track}};
        const QString path = root + "/Alpha/" + file;
        ok = ok && fixtures::writeAudio(path, s);
        lib.tagged << path;
    }
    // DSF with ID3 tags.
    for (const QString &n : {QStringLiteral("1"), QStringLiteral("2")}) {
        const QString path = root + "/Sigma/0" + n + ".dsf";
        ok = ok
             && fixtures::writeDsf(path, 0.2,
                                   {{"TIT2", "Sigma " + n}, {"TPE1", "Émile"}, {"TALB", "Sigma"}, {"TRCK", n}});
        lib.tagged << path;
    }
    // MP3 with ID3 tags.
    for (const QString &n : {QStringLiteral("1"), QStringLiteral("2")}) {
        fixtures::Spec s;
        s.codec = QStringLiteral("libmp3lame");
        s.frames = 11025;
        s.signal = fixtures::sweep(s.frames, 44100);
        s.tags = {{"title", "Mpeg " + n}, {"artist", "beatles"}, {"album", "Mpeg"}, {"track", n}};
        const QString path = root + "/Mpeg/0" + n + ".mp3";
        ok = ok && fixtures::writeAudio(path, s);
        lib.tagged << path;
    }
    // No title: left out. Unreadable: left out. Hidden, wrong suffix: never read.
    ok = ok && writeFlac(root + "/untagged.flac", {{"ARTIST", "Nobody"}});
    QFile broken(root + "/broken.flac");
    // The text opens with the FLAC stream marker but no valid metadata follows, so a check of the
    // first four bytes alone would accept the file.
    ok = ok && broken.open(QIODevice::WriteOnly) && broken.write("fLaC but not really") > 0;
    broken.close();
    ok = ok && writeFlac(root + "/.hidden/h.flac", {{"TITLE", "Hidden"}});
    ok = ok && writeFlac(root + "/readme.flac.txt", {{"TITLE", "Text"}});
    // Forty levels down, upper-case suffix, a title and nothing else.
    QString deep = root + "/deep";
    for (int i = 0; i < 40; ++i)
        deep += QStringLiteral("/d%1").arg(i);
    ok = ok && d.mkpath(deep);
    ok = ok && writeFlac(deep + "/deep.FLAC", {{"TITLE", "Deep"}});
    lib.tagged << deep + "/deep.FLAC";
    // A link back to the top: the walk must not go round.
    ok = ok && ::symlink(QFile::encodeName(root).constData(), QFile::encodeName(root + "/loop").constData()) == 0;

    ok = ok
         && writeFlac(lib.other + "/e1.flac",
                      {{"TITLE", "E1"}, {"ARTIST", "1987"}, {"ALBUM", "Elsewhere"}, {"TRACKNUMBER", "1"}});
    return ok;
}

} // namespace

// An empty root tells the caller that building failed. The result is kept for the whole process,
// so a failure is not retried.
const Library &library()
{
    static Library lib;
    static const bool ok = make(lib);
    if (!ok)
        lib.root.clear();
    return lib;
}

namespace {
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The MP3 frames of a file without the ID3v2 tag the muxer puts before them.
QByteArray withoutId3(const QByteArray &mp3)
{
    if (!mp3.startsWith("ID3") || mp3.size() < 10)
        return mp3;
    const auto *h = reinterpret_cast<const uchar *>(mp3.constData());
    // The tag size is stored as four bytes of seven bits each, high byte first: 0, 0, 2, 1 means 2
    // * 128 + 1 = 257. The ten-byte header is not counted in it, nor is the ten-byte footer that
    // flag 0x10 announces, so both are added to the cut.
    const qsizetype size = qsizetype(h[6]) << 21 | qsizetype(h[7]) << 14 | qsizetype(h[8]) << 7 | h[9];
    return mp3.mid(10 + size + ((h[5] & 0x10) ? 10 : 0));
}
} // namespace

// Stops at the first failure and leaves the songs written so far in place. The error text is
// optional.
bool writePlainLibrary(const QString &root, int count, QString *error, bool sounding)
{
    QTemporaryDir templates;
    fixtures::Spec s;
    s.frames = 44100;
    s.signal = sounding ? fixtures::sweep(s.frames, 44100) : fixtures::Signal([](qint64, int, int) { return 0; });
    const QString flacPath = templates.filePath(QStringLiteral("t.flac"));
    const QString mp3Path = templates.filePath(QStringLiteral("t.mp3"));
    if (!fixtures::writeAudio(flacPath, s, error))
        return false;
    s.codec = QStringLiteral("libmp3lame");
    if (!fixtures::writeAudio(mp3Path, s, error))
        return false;
    const QByteArray flac = readAll(flacPath);
    // Each song gets its own ID3 tag in front, so the template's tag has to go first or the file
    // would carry two.
    const QByteArray mp3 = withoutId3(readAll(mp3Path));
    if (flac.isEmpty() || mp3.isEmpty()) {
        if (error)
            *error = QStringLiteral("the templates could not be read");
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const QString title = QStringLiteral("Song %1").arg(i);
        // Twelve songs make an album and ten albums an artist. Song 135 is track 4 of "Album 11"
        // by "Artist 1", and as 135 % 4 is 3 it is an MP3, "04 Song 135.mp3".
        const QString artist = QStringLiteral("Artist %1").arg(i / 120);
        const QString album = QStringLiteral("Album %1").arg(i / 12);
        const QString track = QString::number(i % 12 + 1);
        const QString folder = QStringLiteral("%1/%2/%3").arg(root, artist, album);
        // The folder changes only every twelfth song, because 120 is a multiple of 12; with other
        // divisors an album could be split between artists and its second folder would never be
        // made.
        if (i % 12 == 0 && !QDir().mkpath(folder)) {
            if (error)
                *error = QStringLiteral("cannot make ") + folder;
            return false;
        }
        const bool isMp3 = i % 4 == 3;
        const QByteArray bytes =
            isMp3 ? fixtures::id3v2({{"TIT2", title}, {"TPE1", artist}, {"TALB", album}, {"TRCK", track}}) + mp3
                  : fixtures::withVorbisComments(flac, {"TITLE=" + title.toUtf8(), "ARTIST=" + artist.toUtf8(),
                                                        "ALBUM=" + album.toUtf8(), "TRACKNUMBER=" + track.toUtf8()});
        QFile out(QStringLiteral("%1/%2 %3.%4")
                      .arg(folder)
                      .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                      .arg(title, isMp3 ? "mp3" : "flac"));
        if (bytes.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
            if (error)
                *error = QStringLiteral("cannot write ") + out.fileName();
            return false;
        }
    }
    return true;
}

} // namespace libfixtures
