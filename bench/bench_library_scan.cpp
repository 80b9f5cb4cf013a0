// The local library: our sync against a floor of the same folder (FFmpeg opening every file and
// reading its tags on one thread, storing nothing) on two mixes of files (the bench's own: FLAC, MP3 and DSF, half the FLAC files with a cover; and plain small
// tagged FLAC and MP3 files without covers, as a large library of a user holds them), in turns
// over several rounds (medians of each round's ratio), with how long the main thread was held up
// during ours; and what a library of 50,000 tracks costs in memory, measured in a process of its
// own: the peak during its sync, what is held once every tab has shown it, and after play all.
#include "BenchReport.h"
#include "EventLoopWait.h"
#include "MainThreadHold.h"
#include "TestHome.h"
#include "helper_AudioFixtures.h"
#include "helper_LibraryFixtures.h"

#include "db/TQDBHelper.h"
#include "db/TQLocalHiresDB.h"
#include "db/TQResultSet.h"
#include "foundation/TQAppConfig.h"
#include "library/TQFilePathView.h"
#include "library/TQLocalHiresManager.h"
#include "library/TQLocalHiresView.h"
#include "library/TQLocalSingleView.h"
#include "platform/NSUserDefaults.h"
#include "player/TQPlayListInstance.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#if defined(__linux__)
#include <malloc.h>
#endif

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

namespace {

constexpr int kMixedFiles = 5000;
constexpr int kPlainFiles = 20000;
constexpr int kMemoryTracks = 50000;
constexpr int kPerFolder = 50;
constexpr int kRounds = 3;
// At most about 1 KB a track once shown, and half as much again at the sync's peak.
constexpr double kHeldAimKB = 1.0;
constexpr double kPeakAimKB = 1.5;
// Ours stores every record, finds its cover and its initials and tells the page; the floor only
// reads. At least this share of the floor's rate.
constexpr double kFloorRatioAim = 0.5;

// Fifty different files (FLAC, MP3 and DSF, ten albums), copied to 5,000 names in 100 folders.
bool writeMixedLibrary(const QString &root, QString *error)
{
    QTemporaryDir templates;
    QStringList sources;
    for (int i = 0; i < 50; ++i) {
        const QString album = QStringLiteral("Album %1").arg(i % 10);
        const QString artist = QStringLiteral("Artist %1").arg(i % 7);
        const QString title = QStringLiteral("Song %1").arg(i);
        const QString n = QString::number(i / 10 + 1);
        QString path;
        bool ok = false;
        if (i % 5 == 4) {
            path = templates.path() + QStringLiteral("/t%1.dsf").arg(i);
            ok = fixtures::writeDsf(path, 0.5, {{"TIT2", title}, {"TPE1", artist}, {"TALB", album}, {"TRCK", n}});
        } else {
            fixtures::Spec s;
            const bool mp3 = i % 5 == 3;
            s.codec = mp3 ? QStringLiteral("libmp3lame") : QStringLiteral("flac");
            s.frames = 44100 / 2;
            s.signal = fixtures::sweep(s.frames, 44100);
            s.tags = {{"title", title}, {"artist", artist}, {"album", album}, {"track", n}};
            if (i % 2 == 0 && !mp3)
                s.cover = fixtures::pngCover();
            path = templates.path() + QStringLiteral("/t%1.%2").arg(i).arg(mp3 ? "mp3" : "flac");
            ok = fixtures::writeAudio(path, s, error);
        }
        if (!ok)
            return false;
        sources << path;
    }
    for (int i = 0; i < kMixedFiles; ++i) {
        const QString folder = root + QStringLiteral("/folder%1").arg(i / kPerFolder, 3, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        const QString &src = sources.at(i % sources.size());
        if (!QFile::copy(src, folder + QStringLiteral("/%1.%2").arg(i).arg(src.section('.', -1))))
            return false;
    }
    return true;
}

// Waits in the event loop, as the program's main thread does, until `done` or `timeoutMs`.
// (processEvents with a time limit drops WaitForMoreEvents and spins, taking a core.)
bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    return cwtest::waitUntil(done, timeoutMs, 20);
}

// Waits until the page has applied a read asked for now and no further read has come for
// `quietMs`: the library as the tabs show it once the reloads a sync asks for are over.
bool waitForLastRead(TQLocalHiresView &page, int quietMs = 1500)
{
    int applied = 0;
    QElapsedTimer since;
    since.start();
    const QMetaObject::Connection c = QObject::connect(&page, &TQLocalHiresView::dataApplied, [&] {
        ++applied;
        since.restart();
    });
    page.reloadHires();
    const bool ok = waitFor([&] { return applied > 0 && since.elapsed() >= quietMs; }, 300000);
    QObject::disconnect(c);
    return ok;
}

// The time the calling thread has run on a CPU, in nanoseconds.
qint64 threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

struct OurRun
{
    double seconds = 0;
    qint64 stored = 0;
    qint64 worstGapMs = 0;
    // How much of the worst gap the main thread spent running: a gap it spent waiting for a CPU
    // (a loaded machine) is not work of its own.
    double worstGapCpuMs = 0;
    int reads = 0;
};

// The sync through the local music page, as the user starts it; a 5 ms timer on the main
// thread measures how long the thread was held up between two of its ticks.
OurRun runOurs(const QString &root, int files, const QString &shot)
{
    OurRun r;
    TQLocalHiresDB::DeleteAllLocalHires();
    TQLocalHiresView page;
    page.resize(1200, 800);
    page.show();
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(5);
    qint64 cpuAtTick = threadCpuNs();
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 gap = sinceTick.elapsed() - 5;
        const qint64 cpu = threadCpuNs();
        if (gap > r.worstGapMs) {
            r.worstGapMs = gap;
            r.worstGapCpuMs = (cpu - cpuAtTick) / 1e6;
        }
        cpuAtTick = cpu;
        sinceTick.restart();
    });
    QEventLoop loop;
    QElapsedTimer t;
    t.start();
    sinceTick.start();
    ticker.start();
    TQLocalHiresManager::Sycn(
        {QUrl::fromLocalFile(root)}, [&] { page.reloadHires(); }, [&] { loop.quit(); });
    loop.exec();
    r.seconds = t.nsecsElapsed() / 1e9;
    // The page's last read after the end.
    waitForLastRead(page);
    ticker.stop();
    r.stored = TQLocalHiresDB::GetAllLocalHires().size();
    r.reads = page.readCount();
    if (!shot.isEmpty()) {
        // The page as it stands after the scan, one picture per tab.
        const char *names[] = {"albums", "artists", "songs"};
        for (int tab = 0; tab < 3; ++tab) {
            page.optionalView()->clickOptionalIndex(tab);
            if (tab == 2)
                page.localSingleView()->viewDidAppear();
            waitFor([] { return false; }, 300); // the covers, loaded off the main thread
            page.grab().save(QString(shot).replace(QStringLiteral(".png"), QStringLiteral("-%1.png").arg(names[tab])));
        }
    }
    if (r.stored != files)
        fprintf(stderr, "ours: %lld of %d files stored\n", static_cast<long long>(r.stored), files);
    return r;
}

struct FloorRun
{
    double seconds = 0;
    qint64 read = 0; // files FFmpeg opened
    qint64 tags = 0; // tags it read from them
};

// The floor of a scan: FFmpeg alone opens every file of the folder in turn on one thread, as the
// scan's worker does, and reads its tags, its stream's rate and depth and its length from what
// the header says; nothing is stored, nothing is shown.
FloorRun runFloor(const QString &root)
{
    FloorRun r;
    QElapsedTimer t;
    t.start();
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QByteArray path = QFile::encodeName(it.next());
        AVFormatContext *fmt = nullptr;
        if (avformat_open_input(&fmt, path.constData(), nullptr, nullptr) < 0)
            continue;
        ++r.read;
        const AVDictionaryEntry *tag = nullptr;
        while ((tag = av_dict_get(fmt->metadata, "", tag, AV_DICT_IGNORE_SUFFIX)))
            ++r.tags;
        qint64 facts = fmt->duration;
        for (unsigned i = 0; i < fmt->nb_streams; ++i)
            facts += fmt->streams[i]->codecpar->sample_rate + fmt->streams[i]->codecpar->bits_per_raw_sample;
        r.tags += facts == 0 ? 1 : 0; // kept, so that nothing read is left unused
        avformat_close_input(&fmt);
    }
    r.seconds = t.nsecsElapsed() / 1e9;
    return r;
}

// One mix, ours and the floor's in turns: the ratio's row and the main thread's row.
bool compareWithFloor(const QString &mix, const QString &root, int files, const QString &shot)
{
    std::vector<OurRun> oursRuns;
    std::vector<FloorRun> floorRuns;
    const cwbench::Paired runs = cwbench::alternate(
        kRounds,
        [&] {
            oursRuns.push_back(runOurs(root, files, oursRuns.empty() ? shot : QString()));
            return oursRuns.back().seconds;
        },
        [&] {
            floorRuns.push_back(runFloor(root));
            return floorRuns.back().seconds;
        });
    qint64 worstGapMs = 0;
    double worstGapCpuMs = 0;
    bool allStored = true;
    for (const OurRun &r : oursRuns) {
        fprintf(stderr,
                "%s, ours: %lld files stored in %.2f s, %.0f files/s; main thread held up at most %lld ms "
                "(%.1f ms of it running); %d page reads\n",
                qPrintable(mix), static_cast<long long>(r.stored), r.seconds, files / r.seconds,
                static_cast<long long>(r.worstGapMs), r.worstGapCpuMs, r.reads);
        if (r.worstGapMs >= worstGapMs) {
            worstGapMs = r.worstGapMs;
            worstGapCpuMs = r.worstGapCpuMs;
        }
        allStored = allStored && r.stored == files;
    }
    for (const FloorRun &r : floorRuns)
        fprintf(stderr, "%s, floor: %lld files read (%lld tags) in %.2f s, %.0f files/s\n", qPrintable(mix),
                static_cast<long long>(r.read), static_cast<long long>(r.tags), r.seconds, files / r.seconds);
    const double ours = files / runs.oursMedian(), floor = files / runs.referenceMedian();
    const double ratio = 1.0 / runs.ratioMedian();
    fprintf(stderr, "%s: medians ours %.0f files/s, floor %.0f files/s, ours / floor %.2fx\n", qPrintable(mix), ours,
            floor, ratio);
    cwbench::row(
        QStringLiteral("scan of %1 %2 files, rate ours / FFmpeg's bare tag read (median of %3 rounds)")
            .arg(files)
            .arg(mix)
            .arg(runs.ours.size()),
        QStringLiteral(">= %1x").arg(kFloorRatioAim, 0, 'f', 2),
        QStringLiteral("%1x (%2 against %3 files/s)").arg(ratio, 0, 'f', 2).arg(ours, 0, 'f', 0).arg(floor, 0, 'f', 0),
        ratio >= kFloorRatioAim ? cwbench::Aim::Met : cwbench::Aim::Missed);
    // The thread's own running time in that gap tells work from waiting for a CPU on a busy machine.
    cwbench::row(QStringLiteral("main thread held up during the scan of the %1 files (worst of %2)")
                     .arg(mix)
                     .arg(oursRuns.size()),
                 QStringLiteral("< 50 ms"),
                 QStringLiteral("%1 ms (%2 ms of it running)").arg(worstGapMs).arg(worstGapCpuMs, 0, 'f', 1),
                 worstGapMs < 50 ? cwbench::Aim::Met : cwbench::Aim::Missed);
    if (!allStored)
        fprintf(stderr, "aim missed: not every run stored all %d %s files\n", files, qPrintable(mix));
    return allStored && worstGapMs < 50 && ratio >= kFloorRatioAim;
}

using cwtest::detail::statusKB;

// What the allocator has handed out and not had back (glibc's count; 0 where there is none).
qint64 heapInUseKB()
{
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd) / 1024;
#else
    return 0;
#endif
}

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The process of its own: the page shown on an empty library, the folder synced through the
// folder panel as a user syncs it, every tab shown, then play all. Prints one line of figures.
int memoryRun(const QString &folder)
{
    TQLocalHiresDB::DeleteAllLocalHires();
    NSUserDefaults::standardUserDefaults()->setObject(QStringList{TQLocalHiresManager::urlText(folder)},
                                                      TQFilePathView::kFoldersKey);
    auto *page = new TQLocalHiresView;
    page->resize(1200, 800);
    page->show();
    waitFor([&] { return page->readCount() > 0; }, 20000);
    waitFor([] { return false; }, 500);
    const qint64 baseKB = statusKB("VmRSS");
    const qint64 baseHeapKB = heapInUseKB();
    resetPeak();
    bool finished = false;
    QObject::connect(page->pathView(), &TQFilePathView::syncFinished, [&] { finished = true; });
    page->pathView()->sycn();
    waitFor([&] { return finished; }, 1800000);
    // The last read after the end reaches the tabs; each tab is then shown in turn.
    waitForLastRead(*page);
    for (int tab : {1, 2, 0}) {
        page->optionalView()->clickOptionalIndex(tab);
        if (tab == 2)
            page->localSingleView()->viewDidAppear();
        waitFor([] { return false; }, 500);
    }
    const qint64 peakKB = statusKB("VmHWM");
    const qint64 heldKB = statusKB("VmRSS");
    const qint64 heldHeapKB = heapInUseKB();
    const QList<qint64> counted = TQDBHelper::shared()->queue()->queryRows(
        QStringLiteral("select count(*) as n from LocalHiresDB"), {},
        [](const TQResultSet &rows) { return rows.longLongIntForColumn(QStringLiteral("n")); });
    const qint64 stored = counted.value(0);
    page->playAll();
    TQDBHelper::shared()->queue()->waitForBackground();
    waitFor([] { return false; }, 500);
    const qint64 playAllKB = statusKB("VmRSS");
    printf("MEMORY %lld %lld %lld %lld %lld %lld %lld\n", static_cast<long long>(stored),
           static_cast<long long>(baseKB), static_cast<long long>(peakKB), static_cast<long long>(heldKB),
           static_cast<long long>(playAllKB), static_cast<long long>(baseHeapKB), static_cast<long long>(heldHeapKB));
    fflush(stdout);
    return 0;
}

// The library's memory rows, from a process of its own on a library of `files` files.
bool measureMemory(const QString &work, int files)
{
    const QString root = work + QStringLiteral("/memory");
    QString error;
    if (!libfixtures::writePlainLibrary(root, files, &error)) {
        fprintf(stderr, "could not write the library: %s\n", qPrintable(error));
        return false;
    }
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory"), root});
    if (!child.waitForFinished(3600000) || child.exitCode() != 0) {
        fprintf(stderr, "the memory run failed\n");
        return false;
    }
    QList<QByteArray> f;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n'))
        if (line.startsWith("MEMORY "))
            f = line.split(' ');
    if (f.size() < 8)
        return false;
    const double tracks = f.at(1).toDouble(), base = f.at(2).toDouble(), peak = f.at(3).toDouble(),
                 held = f.at(4).toDouble(), playAll = f.at(5).toDouble(), baseHeap = f.at(6).toDouble(),
                 heldHeap = f.at(7).toDouble();
    fprintf(stderr,
            "memory: %.0f tracks; RSS %.0f MB at the start, %.0f MB at the sync's peak, %.0f MB held once shown, "
            "%.0f MB after play all; heap in use %.0f MB at the start, %.0f MB once shown\n",
            tracks, base / 1024, peak / 1024, held / 1024, playAll / 1024, baseHeap / 1024, heldHeap / 1024);
    const QString of = QStringLiteral("library of %1 tracks: ").arg(files);
    const double peakKB = (peak - base) / tracks, heldKB = (held - base) / tracks;
    cwbench::row(of + QStringLiteral("memory held once every tab has shown it, per track"),
                 QStringLiteral("<= %1 KB").arg(kHeldAimKB, 0, 'f', 1),
                 QStringLiteral("%1 KB (+%2 MB)").arg(heldKB, 0, 'f', 2).arg((held - base) / 1024, 0, 'f', 0),
                 heldKB <= kHeldAimKB ? cwbench::Aim::Met : cwbench::Aim::Missed);
    cwbench::row(of + QStringLiteral("peak memory during its sync, per track"),
                 QStringLiteral("<= %1 KB").arg(kPeakAimKB, 0, 'f', 1),
                 QStringLiteral("%1 KB (+%2 MB)").arg(peakKB, 0, 'f', 2).arg((peak - base) / 1024, 0, 'f', 0),
                 peakKB <= kPeakAimKB ? cwbench::Aim::Met : cwbench::Aim::Missed);
    cwbench::row(of + QStringLiteral("memory after play all, per track (the queue's own share included)"),
                 QStringLiteral("-"),
                 QStringLiteral("%1 KB (+%2 MB)")
                     .arg((playAll - base) / tracks, 0, 'f', 2)
                     .arg((playAll - base) / 1024, 0, 'f', 0),
                 cwbench::Aim::None);
    return tracks == files && heldKB <= kHeldAimKB && peakKB <= kPeakAimKB;
}

} // namespace

int main(int argc, char **argv)
{
    cwtest::prepareTestHome();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TQApplication app(argc, argv);
    QDir().mkpath(TQAppConfig::dataPath());
    // The scan logs every file; keep the measurement's output to the figures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &msg) {
        if (type >= QtWarningMsg)
            fprintf(stderr, "%s\n", qPrintable(msg));
    });
    const QStringList args = QCoreApplication::arguments();
    if (args.value(1) == QLatin1String("--memory"))
        return memoryRun(args.value(2));

    QTemporaryDir work;
    // --memory-only N: the memory rows alone, on a library of N files.
    if (args.value(1) == QLatin1String("--memory-only"))
        return measureMemory(work.path(), args.value(2).toInt()) ? 0 : 2;
    const QString mixed = work.path() + QStringLiteral("/mixed");
    const QString plain = work.path() + QStringLiteral("/plain");
    QString error;
    QElapsedTimer gen;
    gen.start();
    if (!writeMixedLibrary(mixed, &error) || !libfixtures::writePlainLibrary(plain, kPlainFiles, &error, true)) {
        fprintf(stderr, "could not write the libraries: %s\n", qPrintable(error));
        return 1;
    }
    printf("libraries: %d + %d files written in %.1f s\n", kMixedFiles, kPlainFiles, gen.elapsed() / 1000.0);
    fflush(stdout);

    // The tag reader prints every tag; the figures go to stderr so stdout can be dropped.
    // --shot out.png: pictures of the page after the scan of the bench's mix (out-albums.png, ...).
    const int shotAt = args.indexOf(QStringLiteral("--shot"));
    const QString shot = shotAt > 0 ? args.value(shotAt + 1) : QString();
    bool ok = compareWithFloor(QStringLiteral("plain small"), plain, kPlainFiles, QString());
    ok = compareWithFloor(QStringLiteral("mixed (covers, DSF)"), mixed, kMixedFiles, shot) && ok;
    QDir(plain).removeRecursively();
    QDir(mixed).removeRecursively();
    ok = measureMemory(work.path(), kMemoryTracks) && ok;
    return ok ? 0 : 2;
}
