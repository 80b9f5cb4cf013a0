/*
 * Tests the sync of music folders into the local database: the walk that lists the files, the scan
 * that reads their tags, and the rows and covers that end up stored. Most tests start a SyncRun,
 * process events until its end callback sets a flag, and then read the rows back through
 * TQLocalHiresDB. Scan and table are shared by the whole process, so init() brings both to rest
 * before each run. The generated library is only read here; tests that change files work in a
 * temporary folder of their own.
 */
#include "TestHome.h"
#include "TraceCapture.h"
#include "helper_LibraryFixtures.h"

#include "db/TQDBHelper.h"
#include "db/TQDatabaseQueue.h"
#include "db/TQLocalHiresDB.h"
#include "db/TQResultSet.h"
#include "foundation/TQAppConfig.h"
#include "library/TQLocalHiresManager.h"
#include "library/TQLocalHiresScanQueue.h"
#include "library/TQPinyinInitial.h"
#include "library/TQStoredCover.h"
#include "platform/TQFilePath.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <future>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using libfixtures::library;

namespace {

// Keeps the order of `urls`, so a walk can be compared with a literal list: "/tmp/x/b/y.mp3" under
// the root "/tmp/x" becomes "b/y.mp3".
QStringList namesOf(const QList<QUrl> &urls, const QString &root)
{
    QStringList out;
    for (const QUrl &u : urls)
        out << QDir(root).relativeFilePath(u.toLocalFile());
    return out;
}

// Runs a sync on the main thread's terms: counts the per-file reports, waits for the end.
struct SyncRun
{
    // start() resets neither this count nor `finished`, so each sync takes a fresh SyncRun.
    int reports = 0;
    bool finished = false;
    void start(const QStringList &folders)
    {
        QList<QUrl> urls;
        for (const QString &f : folders)
            urls << QUrl::fromLocalFile(f);
        // Both callbacks hold `this`: the object has to stay where it is for as long as the sync
        // may still call them.
        TQLocalHiresManager::Sycn(
            urls, [this] { ++reports; }, [this] { finished = true; });
    }
    bool wait()
    {
        // qWaitFor() processes events between its checks, so callbacks queued for this thread can
        // arrive. It gives false after a minute without the end.
        return QTest::qWaitFor([this] { return finished; }, 60000);
    }
};

// The row stored for the file at `path`, or null. Rows hold urls, so the path is first put into
// the same form by urlText(). The first match is returned and a duplicate would go unseen, which
// is why tests count the rows separately.
TQLocalMusicModelPtr rowOf(const QString &path)
{
    for (const TQLocalMusicModelPtr &m : TQLocalHiresDB::GetAllLocalHires())
        if (m->url == TQLocalHiresManager::urlText(path))
            return m;
    return nullptr;
}

// Leaves a bound local socket at `path` (its descriptor is closed; the name stays).
bool bindSocket(const QByteArray &path)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The address is zeroed, so a path shorter than the array leaves its closing NUL in place; one
    // that fills the array exactly is refused too.
    if (size_t(path.size()) >= sizeof addr.sun_path)
        return false;
    memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

} // namespace

// A slot ending in `_data` builds the table for the slot of the same name, which runs once per
// row; init() comes before each of those runs.
class TestLocalHiresManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(TQAppConfig::dataPath()));
        // The root is empty when writing failed. Failing here makes Qt Test skip the other tests,
        // so the cause shows once and not as missing rows everywhere.
        QVERIFY2(!library().root.isEmpty(), "the generated library could not be written");
    }

    void init()
    {
        // Idle first, then empty: a scan left over from an earlier test could otherwise store rows
        // after the table was cleared.
        QVERIFY(TQLocalHiresManager::waitUntilIdle(60000));
        TQLocalHiresDB::DeleteAllLocalHires();
    }

    void initials_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("initial");
        // 未知 is also the artist expected for the "Deep" file in wholeLibrary(); its first
        // character is read "wèi", hence "W".
        QTest::newRow("unknown") << "未知"
                                 << "W";
        QTest::newRow("han") << "周杰伦"
                             << "Z";
        // Here the first character is read "chén", so the initial is "C".
        QTest::newRow("han after latin rule") << "陈奕迅"
                                              << "C";
        QTest::newRow("accented latin") << "émile"
                                        << "E";
        QTest::newRow("lower-case latin") << "beatles"
                                          << "B";
        QTest::newRow("upper-case latin") << "ABBA"
                                          << "A";
        // Characters with no letter form come back as they are. That includes a leading blank, so
        // the text is not trimmed before its first character is taken.
        QTest::newRow("digit") << "1987"
                               << "1";
        QTest::newRow("bracket") << "(band)"
                                 << "(";
        QTest::newRow("blank") << " lead"
                               << " ";
        // Kana is not turned into Latin although Han is, and the Cyrillic name below is
        // upper-cased in its own script: "к" gives "К", not "K".
        QTest::newRow("kana unchanged") << "かな"
                                        << "か";
        QTest::newRow("cyrillic upper-cased") << "кино"
                                              << "К";
        QTest::newRow("empty") << ""
                               << "";
        // A null string has to give the same as an empty one. QCOMPARE does not tell null from
        // empty, so either result passes.
        QTest::newRow("absent") << QString() << "";
    }
    void initials()
    {
        QFETCH(QString, text);
        QFETCH(QString, initial);
        QCOMPARE(TQLocalHiresManager::firstCharactor(text), initial);
    }

    // ASCII names skip the transliterator: their initial must be the one it would give, for
    // every pair of characters (punctuation makes it insert spaces after the first one).
    void asciiInitialsAsTransliterated()
    {
        // Printable ASCII runs from 0x20 to 0x7e, 95 characters, which makes 9,025 pairs. The
        // first pair that differs ends the test and is named in the failure.
        for (char16_t a = 0x20; a < 0x7f; ++a) {
            for (char16_t b = 0x20; b < 0x7f; ++b) {
                const QString text = QString(QChar(a)) + QChar(b);
                const QString latin = TQPinyinInitial::latin(text);
                if (TQLocalHiresManager::firstCharactor(text) != latin.left(1).toUpper())
                    QFAIL(qPrintable(QStringLiteral("\"%1\" -> \"%2\"").arg(text, latin)));
            }
        }
    }

    // Suffix in any case, hidden entries and other suffixes skipped, sub-folders in their place.
    void walkOrderAndFilter()
    {
        QTemporaryDir dir;
        const QString r = dir.path();
        QDir().mkpath(r + "/b/sub");
        // The files are empty, as the walk goes by names and not by content. Of the eight, five
        // are listed: "02.flac.txt" falls out by its last suffix, ".03.flac" for being hidden and
        // "noext" for having no suffix.
        for (const char *f :
             {"01.FLAC", "02.flac.txt", ".03.flac", "04.dsf", "b/x.mp3", "b/sub/y.Mp3", "c.flac", "noext"}) {
            QFile file(r + "/" + f);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QList<QUrl> urls;
        QList<QUrl> &same = TQLocalHiresManager::doAddFolderTask(QUrl::fromLocalFile(r), urls);
        // The walk fills the list it is given and returns a reference to it; comparing the
        // addresses rules out a copy.
        QCOMPARE(&same, &urls);
        QStringList names = namesOf(urls, r);
        // The set ignores order, which is checked separately below. It also proves both names
        // looked up there are present, so indexOf() cannot give -1.
        QCOMPARE(QSet<QString>(names.begin(), names.end()),
                 (QSet<QString>{"01.FLAC", "04.dsf", "b/x.mp3", "b/sub/y.Mp3", "c.flac"}));
        // Depth first: the sub-folder's files stand together, the deeper ones right after it.
        const qsizetype x = names.indexOf("b/x.mp3");
        // Either order of the two passes as long as they are neighbours: with "b/x.mp3" at index
        // 3, the deeper file may stand at 2 or 4.
        QCOMPARE(names.indexOf("b/sub/y.Mp3") - x == 1 || x - names.indexOf("b/sub/y.Mp3") == 1, true);
    }

    // Each folder's entries in the order a file manager shows them, whatever order the file
    // system keeps them in: the files are made in the order given, which is never the expected one.
    void walkFollowsNames_data()
    {
        QTest::addColumn<QStringList>("made");
        QTest::addColumn<QStringList>("walked");
        QTest::newRow("numbered parts") << QStringList{"02 part b.flac", "04 part d.flac", "01 part a.flac",
                                                       "03 part c.flac"}
                                        << QStringList{"01 part a.flac", "02 part b.flac", "03 part c.flac",
                                                       "04 part d.flac"};
        // Plain text order would put "10" and "11" ahead of "2". Runs of digits have to be
        // compared as numbers, so 9 comes before 10.
        QTest::newRow("numbers by their value")
            << QStringList{"10.flac", "2.flac", "1.flac", "9.flac", "11.flac", "20.flac", "3.flac"}
            << QStringList{"1.flac", "2.flac", "3.flac", "9.flac", "10.flac", "11.flac", "20.flac"};
        // By character code the capitals would come first, "Bravo" and "Echo" ahead of "alpha".
        QTest::newRow("letters whatever their case")
            << QStringList{"delta.flac", "Bravo.mp3", "charlie.DSF", "alpha.flac", "Echo.flac"}
            << QStringList{"alpha.flac", "Bravo.mp3", "charlie.DSF", "delta.flac", "Echo.flac"};
        // A folder is sorted by its own name among the files beside it: the contents of "b" follow
        // "a.flac", and "n.flac" waits until "m" is done.
        QTest::newRow("sub-folders at their names' places")
            << QStringList{"z.flac", "m/2.flac", "a.flac", "m/1.flac", "b/x.flac", "n.flac"}
            << QStringList{"a.flac", "b/x.flac", "m/1.flac", "m/2.flac", "n.flac", "z.flac"};
        QTest::newRow("han and latin names")
            << QStringList{"晴天.flac", "b.flac", "a.flac"} << QStringList{"a.flac", "b.flac", "晴天.flac"};
    }
    void walkFollowsNames()
    {
        QFETCH(QStringList, made);
        QFETCH(QStringList, walked);
        QTemporaryDir dir;
        for (const QString &name : made) {
            // Names such as "m/2.flac" need their folder first. mkpath() also succeeds when the
            // folder exists, as it does for plain names and for the second file in "m".
            QVERIFY(QDir().mkpath(QFileInfo(dir.filePath(name)).path()));
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QList<QUrl> urls;
        TQLocalHiresManager::doAddFolderTask(QUrl::fromLocalFile(dir.path()), urls);
        // Compared as lists, so a wrong order fails as well as a missing or repeated file.
        QCOMPARE(namesOf(urls, dir.path()), walked);
    }

    void walkEdges_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("files");
        QTest::newRow("missing folder") << "missing" << 0;
        QTest::newRow("a file instead of a folder") << "file" << 0;
        // The link inside the folder points back to that folder. A walk that followed it would
        // meet the same file again as "again/a.flac", "again/again/a.flac" and so on; the file has
        // to be listed once.
        QTest::newRow("link to itself") << "loop" << 1;
        QTest::newRow("two hundred levels deep") << "deep" << 1;
        // A link to a file counts as an entry of its own, so "a.flac" and the link "b.flac" give
        // two although they share one content.
        QTest::newRow("linked file is a file") << "filelink" << 2;
    }
    void walkEdges()
    {
        QFETCH(QString, kind);
        QFETCH(int, files);
        QTemporaryDir dir;
        // Each kind starts with one music file in "top". For "missing" and "file" the path is then
        // moved to something that is no folder, and the file beside it must not be found.
        QString r = dir.path() + "/top";
        QDir().mkpath(r);
        QFile one(r + "/a.flac");
        QVERIFY(one.open(QIODevice::WriteOnly));
        one.close();
        if (kind == "missing")
            r += "/nothing";
        else if (kind == "file")
            r += "/a.flac";
        else if (kind == "loop")
            QCOMPARE(::symlink(QFile::encodeName(r).constData(), QFile::encodeName(r + "/again").constData()), 0);
        else if (kind == "deep") {
            // With the upper file gone, a count of one can only come from the file at the bottom.
            QFile::remove(r + "/a.flac");
            QString deep = r;
            // Each level adds two characters, 400 in all, which stays well below the 4,096 bytes
            // Linux allows for a path.
            for (int i = 0; i < 200; ++i)
                deep += "/d";
            QVERIFY(QDir().mkpath(deep));
            QFile f(deep + "/z.dsf");
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (kind == "filelink")
            QCOMPARE(::symlink(QFile::encodeName(r + "/a.flac").constData(),
                               QFile::encodeName(r + "/b.flac").constData()),
                     0);
        QList<QUrl> urls;
        TQLocalHiresManager::doAddFolderTask(QUrl::fromLocalFile(r), urls);
        QCOMPARE(urls.size(), files);
    }

    // What one sync of the generated library stores, file by file.
    void storedRows_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("album");
        QTest::addColumn<QString>("track");
        // The initial comes from the artist and not from title or album: "Sigma 2" by Émile is
        // filed under "E".
        QTest::addColumn<QString>("initials");
        // Sample rates are stored as text in kHz with one decimal: 96,000 Hz reads "96.0" and
        // 44,100 Hz reads "44.1".
        QTest::addColumn<QString>("samplerate");
        // For the FLAC files this column holds the bits per sample, 24 for 24/96. The DSF and MP3
        // rows expect "0".
        QTest::addColumn<QString>("bitrate");
        QTest::addColumn<bool>("cover");
        QTest::newRow("flac 24/96, track 1/3, album artist apart") << "Alpha/01.flac"
                                                                   << "Alpha 1"
                                                                   << "周杰伦"
                                                                   << "Alpha"
                                                                   << "1"
                                                                   << "Z"
                                                                   << "96.0"
                                                                   << "24" << true;
        QTest::newRow("flac track 10") << "Alpha/10.flac"
                                       << "Alpha 10"
                                       << "周杰伦"
                                       << "Alpha"
                                       << "10"
                                       << "Z"
                                       << "96.0"
                                       << "24" << true;
        QTest::newRow("dsf id3") << "Sigma/02.dsf"
                                 << "Sigma 2"
                                 << "Émile"
                                 << "Sigma"
                                 << "2"
                                 << "E"
                                 << "352.8"
                                 << "0" << false;
        QTest::newRow("mp3 id3") << "Mpeg/01.mp3"
                                 << "Mpeg 1"
                                 << "beatles"
                                 << "Mpeg"
                                 << "1"
                                 << "B"
                                 << "44.1"
                                 << "0" << false;
    }
    void storedRows()
    {
        QFETCH(QString, file);
        SyncRun run;
        // The whole library is synced again for each data row, because init() has emptied the
        // table in between.
        run.start({library().root});
        QVERIFY(run.wait());
        const TQLocalMusicModelPtr m = rowOf(library().root + "/" + file);
        QVERIFY2(m, qPrintable(file));
        QTEST(m->title, "title");
        QTEST(m->artist, "artist");
        QTEST(m->album, "album");
        QTEST(m->track, "track");
        QTEST(m->initials, "initials");
        QTEST(m->samplerate, "samplerate");
        QTEST(m->bitrate, "bitrate");
        QFETCH(bool, cover);
        // Only the presence of a cover is checked here; its bytes and size are compared in
        // coversAreStoredOncePerAlbumAndFitted().
        QCOMPARE(!m->image.isEmpty(), cover);
        // The parent is the folder given to the sync, not the one the file lies in:
        // "Alpha/01.flac" has the library's root as parent.
        QCOMPARE(m->parentUrl, TQLocalHiresManager::urlText(library().root));
        QCOMPARE(m->musicId, qint64(0));
        QCOMPARE(m->indexId, qint64(0));
    }

    // Every tagged file once, one report each; untagged, unreadable, hidden and looped-to files never.
    void wholeLibrary()
    {
        SyncRun run;
        run.start({library().root});
        QVERIFY(run.wait());
        const QList<TQLocalMusicModelPtr> all = TQLocalHiresDB::GetAllLocalHires();
        QStringList urls;
        for (const auto &m : all)
            urls << m->url;
        QStringList expected;
        for (const QString &p : library().tagged)
            expected << TQLocalHiresManager::urlText(p);
        // Neither list has a defined order, so both are sorted. They stay lists, so a file stored
        // twice would still show.
        urls.sort();
        expected.sort();
        QCOMPARE(urls, expected);
        QCOMPARE(run.reports, int(library().tagged.size()));

        // The fixtures do not expose the path of this file, so it is looked up by its title.
        QString deep;
        for (const auto &m : all)
            if (m->title == "Deep")
                deep = m->url;
        const TQLocalMusicModelPtr d = rowOf(deep.mid(7));
        QVERIFY(d);
        // 未知 stands as both artist and album here, and the initial "W" follows from the artist.
        QCOMPARE(d->artist, QStringLiteral("未知"));
        QCOMPARE(d->album, QStringLiteral("未知"));
        QCOMPARE(d->track, QStringLiteral("1"));
        QCOMPARE(d->initials, QStringLiteral("W"));

        // Grouping of what was stored.
        QCOMPARE(TQLocalHiresDB::GetAllLocalHireAlbums().size(), 4); // Alpha, Sigma, Mpeg, 未知
        // One group per initial, in rising order: beatles, Émile, 未知 and 周杰伦 give B, E, W and Z.
        // The rows of a group share their initial, so its first row is enough.
        QStringList initials;
        for (const auto &g : TQLocalHiresDB::GetAllLocalHireArtistGroups())
            initials << g.constFirst()->initials;
        QCOMPARE(initials, (QStringList{"B", "E", "W", "Z"}));
        // The synced folder appears once, however many sub-folders its files lie in.
        QCOMPARE(TQLocalHiresDB::GetAllLocalHireParents(), QStringList{TQLocalHiresManager::urlText(library().root)});
    }

    // The path of every scanned file is a trace line: off unless asked for.
    void scanLinesAreTraceOnly_data()
    {
        QTest::addColumn<bool>("traceOn");
        QTest::newRow("trace off (default)") << false;
        QTest::newRow("trace on") << true;
    }
    void scanLinesAreTraceOnly()
    {
        QFETCH(bool, traceOn);
        SyncRun run;
        int lines = 0;
        {
            // The capture has to exist before the sync starts, and its lines are counted before
            // the block ends and destroys it.
            cwtest::TraceCapture log(traceOn);
            run.start({library().root});
            QVERIFY(run.wait());
            lines = log.count(QStringLiteral("library: scan"));
        }
        // A lower bound only, since files that are scanned but not stored may add lines of their
        // own.
        if (traceOn)
            QVERIFY(lines >= int(library().tagged.size()));
        else
            QCOMPARE(lines, 0);
    }

    // Each file a sync leaves out is named in the log once per sync, with the reason; a stored
    // file is not.
    void leftOutFilesAreLogged()
    {
        QTemporaryDir dir;
        const QString d = dir.path();
        QVERIFY(libfixtures::writeFlac(d + "/titled.flac", {{"TITLE", "Kept"}}));
        QVERIFY(libfixtures::writeFlac(d + "/no title.flac", {{"ARTIST", "Someone"}, {"ALBUM", "Somewhere"}}));
        QVERIFY(fixtures::writeDsf(d + "/rip.dsf", 0.1, {}));
        QFile broken(d + "/broken.mp3");
        QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write("no frames here") > 0);
        broken.close();
        // The first two can be read as music but carry no title; the third holds plain text under
        // a music suffix. Each reason has to appear in the log word for word.
        const QList<QPair<QString, QString>> leftOut{{d + "/no title.flac", "it has no title tag"},
                                                     {d + "/rip.dsf", "it has no title tag"},
                                                     {d + "/broken.mp3", "it cannot be read as music"}};
        // Tracing is off, so these lines must appear without it. One capture spans both syncs, so
        // the count of each line is 1 after the first and 2 after the second.
        cwtest::TraceCapture log(false);
        for (int sync = 1; sync <= 2; ++sync) {
            SyncRun run;
            run.start({d});
            QVERIFY(run.wait());
            // Files left out are not reported: of the four in the folder only "titled.flac"
            // counts.
            QCOMPARE(run.reports, 1);
            for (const auto &[path, why] : leftOut)
                QCOMPARE(log.count(QStringLiteral("library: left out %1: %2").arg(path, why)), sync);
            QCOMPARE(log.count(QStringLiteral("titled.flac")), 0);
        }
    }

    // The library stores one cover per album, and a heavy one as a copy no larger than the largest
    // view draws it: the table grows by a bounded amount per track whatever the covers weigh, and
    // every track still shows its album's cover.
    void coversAreStoredOncePerAlbumAndFitted()
    {
        QTemporaryDir dir;
        const QString d = dir.path();
        // A picture of noise, as heavy as a hi-res file's scan: 1,000 x 1,000 pixels in PNG.
        QImage noise(1000, 1000, QImage::Format_RGB32);
        // The fixed start value draws the same noise on each run, and PNG can hardly compress it.
        // The unsigned product wraps at 32 bits; the shift drops the low bits, the least random
        // ones in such a generator, and leaves 24 for red, green and blue.
        quint32 seed = 1;
        for (int y = 0; y < noise.height(); ++y) {
            auto *line = reinterpret_cast<quint32 *>(noise.scanLine(y));
            for (int x = 0; x < noise.width(); ++x)
                line[x] = (seed = seed * 1664525u + 1013904223u) >> 8;
        }
        QByteArray heavy;
        QBuffer buffer(&heavy);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && noise.save(&buffer, "PNG"));
        // The picture has to weigh more than the limit, or it would not need fitting and the size
        // check below would prove nothing.
        QVERIFY(heavy.size() > TQStoredCover::kKeptBytes);
        const QByteArray light = fixtures::pngCover();
        struct Track
        {
            QString name, album;
            QByteArray cover;
        };
        // Six rows but only two covers to store: three tracks share the heavy one, two the light
        // one, and the last has none.
        const QList<Track> tracks{{"a1", "Heavy", heavy}, {"a2", "Heavy", heavy}, {"a3", "Heavy", heavy},
                                  {"b1", "Light", light}, {"b2", "Light", light}, {"c1", "Bare", {}}};
        for (const Track &t : tracks) {
            fixtures::Spec s;
            s.container = QStringLiteral("flac");
            s.frames = 4410;
            s.signal = fixtures::sweep(s.frames, 44100);
            s.cover = t.cover;
            s.tags = {{"TITLE", t.name}, {"ARTIST", "One"}, {"ALBUM", t.album}};
            QVERIFY(fixtures::writeAudio(d + "/" + t.name + ".flac", s));
        }
        SyncRun run;
        run.start({d});
        QVERIFY(run.wait());
        // Asks the table itself for the length of each image. Rows read through GetAllLocalHires()
        // show the album's cover even where the track's own column is empty, so they would hide
        // how much is stored. An empty column counts as 0.
        const QList<qint64> stored = TQDBHelper::shared()->queue()->queryRows(
            QStringLiteral("select length(image) as n from LocalHiresDB"), {},
            [](const TQResultSet &rows) { return rows.stringForColumn(QStringLiteral("n")).toLongLong(); });
        QCOMPARE(stored.size(), tracks.size());
        // Were the covers copied into each row, the sum would hold three heavy and two light ones.
        // It may reach the limit for one heavy cover plus a single light one.
        qint64 bytes = 0;
        for (qint64 n : stored)
            bytes += n;
        // One copy of each album's cover, the heavy one fitted.
        QVERIFY2(bytes <= TQStoredCover::kKeptBytes + light.size(), qPrintable(QString::number(bytes)));
        const QList<TQLocalMusicModelPtr> rows = TQLocalHiresDB::GetAllLocalHires();
        for (const Track &t : tracks) {
            const QString url = TQLocalHiresManager::urlText(d + "/" + t.name + ".flac");
            // Looked up by url and read from the row, the cover must be the same, also for tracks
            // whose own row holds no bytes.
            const QByteArray cover = TQLocalHiresDB::coverOfUrl(url);
            const auto row = std::find_if(rows.cbegin(), rows.cend(), [&](const auto &m) { return m->url == url; });
            QVERIFY(row != rows.cend());
            QCOMPARE((*row)->image, cover);
            if (t.cover.isEmpty()) {
                QCOMPARE(cover, QByteArray(""));
            } else if (t.cover == light) {
                // A light cover comes back byte for byte, neither scaled nor encoded anew.
                QCOMPARE(cover, light);
            } else {
                const QImage shown = QImage::fromData(cover);
                // The source is square, so the fitted copy measures kLargestDrawn on both sides.
                QCOMPARE(shown.size(), QSize(TQStoredCover::kLargestDrawn, TQStoredCover::kLargestDrawn));
            }
        }
    }

    // A second sync keeps the library in place while it runs, and stores each file once.
    void resyncKeepsRowsAndReportsAgain()
    {
        SyncRun first;
        first.start({library().root});
        QVERIFY(first.wait());
        const qsizetype rows = TQLocalHiresDB::GetAllLocalHires().size();
        // Starts at the full count and can only fall, so a single dip at any report is remembered
        // until the end.
        qsizetype fewest = rows;
        SyncRun second;
        QList<QUrl> urls{QUrl::fromLocalFile(library().root)};
        bool done = false;
        // Called directly and not through SyncRun::start(), because the report callback has to
        // look at the table; `second` only lends its counter.
        TQLocalHiresManager::Sycn(
            urls,
            [&] {
                ++second.reports;
                // A sync that cleared the table before filling it again would show fewer rows at
                // its first reports.
                fewest = qMin(fewest, TQLocalHiresDB::GetAllLocalHires().size());
            },
            [&] { done = true; });
        QVERIFY(QTest::qWaitFor([&] { return done; }, 60000));
        QCOMPARE(fewest, rows);
        QCOMPARE(TQLocalHiresDB::GetAllLocalHires().size(), rows);
        QCOMPARE(second.reports, int(library().tagged.size()));
    }

    // A folder no longer listed loses its tracks at the end of the next sync; one that is listed
    // but not there (an unplugged drive) keeps them.
    void removedFolderIsPrunedUnreachableKept()
    {
        SyncRun both;
        both.start({library().root, library().other});
        QVERIFY(both.wait());
        // Proves the row was there, since its absence after the next sync would otherwise mean
        // nothing.
        QVERIFY(rowOf(library().other + "/e1.flac"));
        SyncRun rootOnly;
        rootOnly.start({library().root});
        QVERIFY(rootOnly.wait());
        QVERIFY(!rowOf(library().other + "/e1.flac"));
        QVERIFY(rowOf(library().root + "/Alpha/01.flac"));

        QTemporaryDir drive;
        QVERIFY(libfixtures::writeFlac(drive.path() + "/gone.flac", {{"TITLE", "Gone"}}));
        SyncRun withDrive;
        withDrive.start({library().root, drive.path()});
        QVERIFY(withDrive.wait());
        QVERIFY(rowOf(drive.path() + "/gone.flac"));
        const QString drivePath = drive.path();
        // Deletes the folder with its file while its path stays in the list of the next sync, as
        // with a drive that was pulled out.
        drive.remove();
        SyncRun unplugged;
        unplugged.start({library().root, drivePath});
        QVERIFY(unplugged.wait());
        // The row outlives its file: what counts is that the listed folder itself could not be
        // reached.
        QVERIFY(rowOf(drivePath + "/gone.flac"));
    }

    // A newer sync supersedes one that runs: the older one stores nothing more and never
    // finishes, so no track of its folders outlives the newer one.
    void newerSyncSupersedes()
    {
        QTemporaryDir big;
        // Three hundred files leave the first sync plenty of work, so its being cut short can be
        // told from its having finished.
        for (int i = 0; i < 300; ++i)
            QVERIFY(QFile::copy(library().root + "/Mpeg/01.mp3", big.path() + QStringLiteral("/%1.mp3").arg(i)));
        // The database is held, so the first sync stops at its first file until the second
        // one is asked for: however fast the machine, the first is caught while it runs.
        std::promise<void> release, holding;
        // The thread waits on `release`, and `holding` tells this thread that the database is
        // taken. The shared future can be waited on through the const copy the lambda holds.
        std::thread holder([gate = release.get_future().share(), &holding] {
            TQDBHelper::shared()->queue()->inDatabase([&](TQDatabase &) {
                holding.set_value();
                gate.wait();
            });
        });
        // A holder thread that has not reached the database yet would let the first sync run on.
        holding.get_future().wait();
        // May run twice: after join() the thread is no longer joinable, so set_value() is not
        // called again, which would throw.
        auto letGo = [&] {
            if (holder.joinable()) {
                release.set_value();
                holder.join();
            }
        };
        // A failed check returns from the test early, and destroying a thread that is still
        // joinable ends the process. Declared after the thread and the promises, the guard runs
        // before they are destroyed.
        auto atEnd = qScopeGuard(letGo);
        SyncRun old;
        old.start({big.path()});
        // Without this wait the second sync could be asked for before the first scan has begun,
        // and nothing would be superseded.
        QTRY_VERIFY_WITH_TIMEOUT(TQLocalHiresScanQueue::shared()->isRunning(), 30000);
        SyncRun newer;
        newer.start({library().other});
        // Released only after the newer sync was asked for, and before waiting for it, as it needs
        // the database too.
        letGo();
        QVERIFY(newer.wait());
        // The end of the newer sync does not by itself show that the older scan has stopped; a row
        // it stored late would be missed without this wait.
        QVERIFY(TQLocalHiresManager::waitUntilIdle(30000));
        QVERIFY(!old.finished);
        // One report is allowed, for the file that was already under way when the newer sync took
        // over.
        QVERIFY(old.reports <= 1);
        const QList<TQLocalMusicModelPtr> all = TQLocalHiresDB::GetAllLocalHires();
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.constFirst()->title, QStringLiteral("E1"));
        QCOMPARE(all.constFirst()->initials, QStringLiteral("1"));
    }

    // Tags edited since the last sync reach the stored row.
    void editedTagsReachTheRow()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/t.flac";
        QVERIFY(libfixtures::writeFlac(path, {{"TITLE", "Before"}, {"ARTIST", "A"}}));
        SyncRun a;
        a.start({dir.path()});
        QVERIFY(a.wait());
        QCOMPARE(rowOf(path)->title, QStringLiteral("Before"));
        // Rewrites the same path, so the row has to be updated and not joined by a second one.
        // Both writes may fall within one second, too close for a comparison of times in whole
        // seconds.
        QVERIFY(libfixtures::writeFlac(path, {{"TITLE", "After"}, {"ARTIST", "B"}}));
        SyncRun b;
        b.start({dir.path()});
        QVERIFY(b.wait());
        QCOMPARE(rowOf(path)->title, QStringLiteral("After"));
        // The initial has to follow the new artist, from "A" to "B".
        QCOMPARE(rowOf(path)->initials, QStringLiteral("B"));
        QCOMPARE(TQLocalHiresDB::GetAllLocalHires().size(), 1);
    }

    // Files that are no regular files, named like music, sit between two good ones: the scan
    // passes them by (never opening them) and stores the good ones, and the next sync ends too.
    // Names whose bytes are no UTF-8 are scanned as they are, and their rows lead back to them.
    void hostileEntriesAreSkipped_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to /dev/urandom") << "urandom";
        QTest::newRow("link to /dev/zero") << "zero";
        QTest::newRow("socket") << "socket";
    }
    void hostileEntriesAreSkipped()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        // By name the two good files stand on either side of "m bad.flac", so the second one is
        // stored only if the scan gets past the entry between them.
        QVERIFY(libfixtures::writeFlac(dir.filePath("a good.flac"), {{"TITLE", "A"}}));
        QVERIFY(libfixtures::writeFlac(dir.filePath("z good.flac"), {{"TITLE", "Z"}}));
        const QByteArray bad = root + "/m bad.flac";
        // Opening a FIFO for reading blocks until a writer comes, and the two devices never reach
        // an end, so a scan that read one of them would hang.
        if (kind == "fifo")
            QCOMPARE(::mkfifo(bad.constData(), 0600), 0);
        else if (kind == "socket")
            QVERIFY(bindSocket(bad));
        else
            QCOMPARE(::symlink(kind == "zero" ? "/dev/zero" : "/dev/urandom", bad.constData()), 0);
        // The second round meets the same entry with the good rows already stored, and must leave
        // their number at two.
        for (int round = 0; round < 2; ++round) {
            SyncRun run;
            run.start({dir.path()});
            // Ten seconds instead of the minute in wait(), so a scan that hangs fails sooner and
            // with a message of its own.
            QVERIFY2(QTest::qWaitFor([&] { return run.finished; }, 10000), "the sync did not end");
            QCOMPARE(run.reports, 2);
            QVERIFY(rowOf(dir.filePath("a good.flac")));
            QVERIFY(rowOf(dir.filePath("z good.flac")));
            QCOMPARE(TQLocalHiresDB::GetAllLocalHires().size(), 2);
        }
    }

    void namesThatAreNoUtf8_data()
    {
        QTest::addColumn<QByteArray>("name");
        // In UTF-8 the byte e9 opens a sequence of three, but a full stop follows it, so the name
        // cannot be decoded as it stands.
        QTest::newRow("Latin-1 byte") << QByteArray("caf\xe9.flac");
        QTest::newRow("lone continuation bytes") << QByteArray("\x80\xbf.flac");
        QTest::newRow("GBK text") << QByteArray("\xd2\xf4\xc0\xd6.flac");
        QTest::newRow("cut-off sequence") << QByteArray("a\xe4\xb8.flac");
        // This name and the next are valid UTF-8 and must come back unchanged too. The bytes ee be
        // 80 form U+EF80, a character in the private-use area.
        QTest::newRow("private-use character") << QByteArray("\xee\xbe\x80.flac");
        QTest::newRow("plain UTF-8") << QByteArray("\xe9\x9f\xb3\xe4\xb9\x90.flac");
    }
    void namesThatAreNoUtf8()
    {
        QFETCH(QByteArray, name);
        QTemporaryDir dir;
        // Put together as bytes, because decoding the name into a QString could already change it.
        const QByteArray path = QFile::encodeName(dir.path()) + '/' + name;
        QVERIFY(libfixtures::writeFlac(dir.filePath("plain.flac"), {{"TITLE", "Odd name"}}));
        // The file is written under a plain name and then renamed by the system call, which takes
        // the bytes as they are.
        QCOMPARE(::rename(QFile::encodeName(dir.filePath("plain.flac")).constData(), path.constData()), 0);
        SyncRun run;
        run.start({dir.path()});
        QVERIFY(run.wait());
        const QList<TQLocalMusicModelPtr> rows = TQLocalHiresDB::GetAllLocalHires();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.constFirst()->title, QStringLiteral("Odd name"));
        // The stored row leads back to the very bytes of the name.
        QCOMPARE(TQFilePath::toNative(rows.constFirst()->localPath()), path);
        QVERIFY(TQFilePath::isRegularFile(rows.constFirst()->localPath()));
    }

    void emptyListEmptiesAndNeverReports()
    {
        // Fills the table first, so that finding it empty at the end shows that the sync removed
        // the rows.
        SyncRun fill;
        fill.start({library().other});
        QVERIFY(fill.wait());
        SyncRun none;
        // With no folders the end callback still has to come, or the wait below would time out;
        // only the per-file reports stay away.
        none.start({});
        QVERIFY(none.wait());
        QCOMPARE(none.reports, 0);
        QVERIFY(TQLocalHiresDB::GetAllLocalHires().isEmpty());
    }
};

CW_TEST_MAIN(TestLocalHiresManager)
#include "tst_localhiresmanager.moc"
