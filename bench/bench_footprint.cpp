// How light the player is: its CPU while it plays local FLAC files (44.1 kHz/16-bit and
// 96 kHz/24-bit) and while it rests with a page shown, and the memory that playback adds, each
// against a floor measured in the same run:
// - playing: cw_decode_floor, FFmpeg decoding the same file into the same sound server with
//   nothing around it (converted to what the player gives its device, 16-bit at the server's
//   rate, with the player's 750 ms of device buffer);
// - resting: cw_bare_window, a bare Qt Widgets main window of the player's size.
// The player is the program as Music starts it (cw_footprint_player), against the local service
// (its own process), on an X server (Xvfb) and a session bus of the bench's own, with the sound
// server of the environment (scripts/bench starts a null sink). All run at once, each process
// pinned to a core of its own, the assignment moving by one core each round; each player keeps
// its HOME from round to round (warm profiles). A round: the players start and show their page;
// 10 s later (RSS read) the playing ones are told to play and the floors start; 3 s later the
// span counted begins. CPU is user + system time from /proc over the span; RSS is sampled every
// 5 s of it. One round is run first and not counted. Prints each round, the medians, the
// player's threads over the span (CPU, wake-ups) and the rows of the table.
//   CW_FOOTPRINT_ROUNDS   counted rounds (default 10)
//   CW_FOOTPRINT_SECONDS  seconds of the span (default 30)
//   CW_FOOTPRINT_CORES    the cores the measured processes take turns on (default 4-12); the
//                         X server, the service and this program run on CW_FOOTPRINT_INFRA (2,3)
//   CW_FOOTPRINT_PROFILE  1: also a player that counts its main thread's events (timers fired,
//                         paints, queued calls) over the span, and where the playing player's
//                         memory went (the mappings that grew)
#include "BenchProcess.h"
#include "BenchReport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <map>
#include <sched.h>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using cwbench::median;
using Clock = std::chrono::steady_clock;

constexpr int kSettleSeconds = 10;
constexpr int kWarmSeconds = 3;
constexpr int kRssEverySeconds = 5;
// The issue's aims: at most twice the floor, and 0.8 times the best desktop peer's figure
// (2.33 % and 2.78 % of a core on the two files).
constexpr double kFloorRatioAim = 2.0;
constexpr double kAbsoluteAim44 = 1.86, kAbsoluteAim96 = 2.22;
constexpr double kIdleAim = 0.05;   // s per 30 s
constexpr double kAddedRssAim = 10; // MB

// A role's name as a part of a file name.
QString fileName(const char *name)
{
    QString s = QString::fromLatin1(name);
    for (QChar &c : s)
        if (!c.isLetterOrNumber() && c != QLatin1Char('.'))
            c = QLatin1Char('-');
    return s;
}

void sleepSeconds(double s)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

std::vector<int> parseCores(const QByteArray &text)
{
    std::vector<int> cores;
    for (const QByteArray &part : text.split(',')) {
        const QList<QByteArray> range = part.split('-');
        const int from = range.value(0).toInt(), to = range.size() > 1 ? range.value(1).toInt() : from;
        for (int c = from; c <= to; ++c)
            cores.push_back(c);
    }
    return cores;
}

std::vector<int> coresFrom(const char *name, const char *fallback)
{
    const QByteArray v = qgetenv(name);
    return parseCores(v.isEmpty() ? QByteArray(fallback) : v);
}

void pinSelf(int core)
{
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    ::sched_setaffinity(0, sizeof one, &one);
}

// A FLAC file of `seconds` at `rate` and 16 or 24 bits: a tone in each channel over pink noise,
// which compresses about as badly as music does.
bool makeFlac(const QString &path, int rate, int bits, int seconds)
{
    const QString r = QString::number(rate), d = QString::number(seconds);
    const QString graph = QStringLiteral(
                              "anoisesrc=d=%1:c=pink:r=%2:a=0.08:s=1[n1];anoisesrc=d=%1:c=pink:r=%2:a=0.08:s=2[n2];"
                              "sine=f=220:r=%2:d=%1[s1];sine=f=331:r=%2:d=%1[s2];[s1][n1]amix=inputs=2[l];"
                              "[s2][n2]amix=inputs=2[r];[l][r]join=inputs=2:channel_layout=stereo[out]")
                              .arg(d, r);
    QStringList args{QStringLiteral("-loglevel"),
                     QStringLiteral("error"),
                     QStringLiteral("-nostdin"),
                     QStringLiteral("-y"),
                     QStringLiteral("-filter_complex"),
                     graph,
                     QStringLiteral("-map"),
                     QStringLiteral("[out]"),
                     QStringLiteral("-sample_fmt"),
                     bits > 16 ? QStringLiteral("s32") : QStringLiteral("s16")};
    if (bits > 16)
        args << QStringLiteral("-bits_per_raw_sample") << QString::number(bits);
    args << QStringLiteral("-metadata") << QStringLiteral("title=Footprint %1 kHz %2-bit").arg(rate / 1000.0).arg(bits)
         << QStringLiteral("-metadata") << QStringLiteral("artist=Bench") << QStringLiteral("-metadata")
         << QStringLiteral("album=Footprint") << path;
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"), args);
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The "Key: value" lines of a /proc file, by key.
std::map<QByteArray, long> keyed(const QString &path)
{
    std::map<QByteArray, long> out;
    for (const QByteArray &line : readFile(path).split('\n'))
        if (const qsizetype colon = line.indexOf(':'); colon > 0)
            out[line.left(colon)] = line.mid(colon + 1).trimmed().split(' ').value(0).toLong();
    return out;
}

// Where a process's resident memory is, in kB: from its status, and from smaps_rollup the
// shared pages in part (PSS) and what is its own alone and written (private dirty).
struct Resident
{
    long rss = -1, anon = -1, file = -1;
    long pss = -1, privateDirty = -1;
};
Resident resident(pid_t pid)
{
    std::map<QByteArray, long> status = keyed(QStringLiteral("/proc/%1/status").arg(pid));
    std::map<QByteArray, long> rollup = keyed(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    return {status["VmRSS"], status["RssAnon"], status["RssFile"], rollup["Pss"], rollup["Private_Dirty"]};
}

// One mapping of /proc/<pid>/smaps, by its start address.
struct Mapping
{
    QByteArray range, name;
    long sizeKb = 0, rssKb = 0, privateDirtyKb = 0;
};
std::map<QByteArray, Mapping> mappings(pid_t pid)
{
    std::map<QByteArray, Mapping> out;
    Mapping *current = nullptr;
    for (const QByteArray &line : readFile(QStringLiteral("/proc/%1/smaps").arg(pid)).split('\n')) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.value(0).contains('-') && !f.value(0).endsWith(':')) {
            // Keyed by the start: the heap keeps its start as it grows.
            current = &out[f.value(0).split('-').value(0)];
            current->range = f.value(0);
            current->name = f.size() > 5 ? f.mid(5).join(' ') : QByteArray();
        } else if (current && f.value(0) == "Size:") {
            current->sizeKb = f.value(1).toLong();
        } else if (current && f.value(0) == "Rss:") {
            current->rssKb = f.value(1).toLong();
        } else if (current && f.value(0) == "Private_Dirty:") {
            current->privateDirtyKb = f.value(1).toLong();
        }
    }
    return out;
}

// What gained resident memory between the two readings: each file mapped (all its mappings
// together) and each anonymous mapping, those that gained at least 128 kB; then the large
// anonymous mappings (1 MB and more) and how much of each is resident.
void printGrowth(const std::map<QByteArray, Mapping> &before, const std::map<QByteArray, Mapping> &after)
{
    std::map<QByteArray, std::pair<long, long>> grown; // who -> gained, size
    long anonymous = 0, files = 0;
    for (const auto &[start, m] : after) {
        const auto was = before.find(start);
        const long gained = m.rssKb - (was == before.end() ? 0 : was->second.rssKb);
        const bool file = m.name.startsWith('/');
        const QByteArray who = file ? m.name : (m.name.isEmpty() ? QByteArray("anonymous") : m.name) + " at " + m.range;
        grown[who].first += gained;
        grown[who].second += m.sizeKb;
        (file ? files : anonymous) += gained;
    }
    std::vector<std::pair<long, QByteArray>> order;
    for (const auto &[who, g] : grown)
        if (g.first >= 128)
            order.emplace_back(-g.first, who);
    std::sort(order.begin(), order.end());
    for (const auto &[neg, who] : order)
        std::printf("    +%6ld kB  (mapped %7ld kB)  %s\n", -neg, grown[who].second, who.constData());
    std::printf("    in all +%ld kB from files, +%ld kB anonymous\n", files, anonymous);
    // The same growth by whose it is: what the play mapped first (the output module with the
    // sound server's client library and shared memory, and FFmpeg with all it brings), their
    // written pages (relocations) among them; the process's own memory (heap, thread stacks and
    // arenas, the output buffers); and files mapped before the play.
    std::set<QByteArray> filesBefore;
    for (const auto &[start, m] : before)
        if (m.name.startsWith('/'))
            filesBefore.insert(m.name);
    long output = 0, ffmpeg = 0, libDirty = 0, own = 0, ownDirty = 0, older = 0;
    for (const auto &[start, m] : after) {
        const auto was = before.find(start);
        const long gained = m.rssKb - (was == before.end() ? 0 : was->second.rssKb);
        const long dirty = m.privateDirtyKb - (was == before.end() ? 0 : was->second.privateDirtyKb);
        if (!m.name.startsWith('/')) {
            own += gained;
            ownDirty += dirty;
        } else if (filesBefore.count(m.name)) {
            older += gained;
        } else {
            (m.name.contains("pulse") || m.name.contains("libcw_audio_output") ? output : ffmpeg) += gained;
            libDirty += dirty;
        }
    }
    std::printf("    by whose: libraries first mapped by the play +%ld kB (FFmpeg and what it brings +%ld kB, the "
                "output module and libpulse +%ld kB; written pages among them +%ld kB), the process's own "
                "anonymous memory +%ld kB (written +%ld kB), files mapped before +%ld kB\n",
                ffmpeg + output, ffmpeg, output, libDirty, own, ownDirty, older);
    std::printf("    large anonymous mappings at the span's end: size (bytes), resident kB\n");
    for (const auto &[start, m] : after)
        if (!m.name.startsWith('/') && m.sizeKb >= 1024)
            std::printf("      %10ld  %6ld kB  %s %s%s\n", m.sizeKb * 1024, m.rssKb, m.range.constData(),
                        m.name.constData(), before.count(start) ? "" : " (new)");
}

// A thread's figures over the span, per second.
struct ThreadSpan
{
    double cpuPercent = 0, wakeups = 0, preempted = 0;
};
// The threads of one process over the span, by name (a second thread of the same name gets
// "#2", in the order of their ids).
std::map<std::string, ThreadSpan> threadSpans(const std::vector<cwbench::ThreadSample> &begin,
                                              const std::vector<cwbench::ThreadSample> &end, double seconds)
{
    std::map<pid_t, cwbench::ThreadSample> first;
    for (const cwbench::ThreadSample &t : begin)
        first[t.tid] = t;
    std::vector<cwbench::ThreadSample> sorted = end;
    std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.tid < b.tid; });
    std::map<std::string, int> seen;
    std::map<std::string, ThreadSpan> out;
    for (const cwbench::ThreadSample &t : sorted) {
        const int n = ++seen[t.name];
        const std::string key = n == 1 ? t.name : t.name + " #" + std::to_string(n);
        const auto was = first.find(t.tid);
        const cwbench::ThreadSample zero{t.tid, t.name, 0, 0, 0};
        const cwbench::ThreadSample &b = was == first.end() ? zero : was->second;
        out[key] = {100.0 * double(t.ticks - b.ticks) * cwbench::secondsPerTick() / seconds,
                    double(t.voluntary - b.voluntary) / seconds, double(t.involuntary - b.involuntary) / seconds};
    }
    return out;
}

enum class Kind { Bare, Player, Floor };

// One measured process of a round and what was read of it.
struct Role
{
    Role(const char *n, Kind k, QString p = {}, QString f = {}, bool count = false)
        : name(n)
        , kind(k)
        , page(std::move(p))
        , file(std::move(f))
        , countEvents(count)
    {
    }
    const char *name;
    Kind kind;
    QString page; // player: "home" or "local"
    QString file; // player or floor: the file it plays; empty: it rests
    bool countEvents = false;
    QString home;
    QString label; // in the rows

    // This round's process.
    int core = -1;
    pid_t pid = -1;
    int pidfd = -1;
    int input = -1;
    std::string log;
    qint64 logStart = 0; // where this round's lines begin in the log
    long ticksBegin = -1;
    std::vector<cwbench::ThreadSample> threadsBegin;
    Resident before;
    long rssMax = -1;
    std::map<QByteArray, Mapping> mapsBefore;

    // Per counted round.
    std::vector<double> cpu; // % of a core over the span
    std::vector<double> rssBefore, rssPlaying, added, anonAdded, fileAdded, pssAdded, dirtyAdded; // MB
    std::vector<double> frames, silence;
    std::vector<std::map<std::string, ThreadSpan>> threadRounds;
    std::map<std::string, std::pair<long long, long long>> events; // kind + who -> count, area
    bool failed = false;

    bool playing() const { return !file.isEmpty(); }
};

class Footprint
{
public:
    Footprint(std::string display, std::string bus, QString logs, QString serviceBase, std::vector<int> cores)
        : m_display(std::move(display))
        , m_bus(std::move(bus))
        , m_logs(std::move(logs))
        , m_serviceBase(std::move(serviceBase))
        , m_cores(std::move(cores))
    {
    }

    // One round; false when a process did not come up or ended early.
    bool round(std::vector<Role> &roles, int number, int seconds, bool counted)
    {
        std::printf("round %d%s:", number, counted ? "" : " (not counted)");
        for (size_t i = 0; i < roles.size(); ++i) {
            Role &r = roles[i];
            r.rssMax = -1;
            const int core = m_cores[(i + size_t(number)) % m_cores.size()];
            std::printf(" %s@%d", r.name, core);
            r.log = (m_logs + QStringLiteral("/footprint-%1.log").arg(fileName(r.name))).toStdString();
            r.logStart = QFileInfo(QString::fromStdString(r.log)).size();
            if (r.kind == Kind::Floor) {
                r.pid = -1; // started with the players' play
                continue;
            }
            if (r.home.isEmpty()) {
                r.home = m_logs + QStringLiteral("/footprint-home-%1").arg(fileName(r.name));
                cwbench::makeHome(r.home, m_serviceBase);
            }
            std::vector<std::string> argv;
            if (r.kind == Kind::Bare) {
                argv = {CW_BARE_WINDOW};
            } else {
                argv = {CW_FOOTPRINT_PLAYER, "--page", r.page.toStdString()};
                if (r.countEvents)
                    argv.push_back("--count-events");
            }
            r.pid = cwbench::spawn(argv, cwbench::launchEnvironment(r.home, m_display, m_bus), r.log, core,
                                   r.kind == Kind::Player ? &r.input : nullptr);
            r.pidfd = r.pid > 0 ? cwbench::pidfdOpen(r.pid) : -1;
            r.core = core;
        }
        std::printf("\n");
        std::fflush(stdout);
        bool ok = waitShown(roles);
        if (ok) {
            sleepSeconds(kSettleSeconds);
            for (Role &r : roles) {
                if (r.kind == Kind::Floor) {
                    r.pid = cwbench::spawn({CW_DECODE_FLOOR, r.file.toStdString()}, cwbench::currentEnvironment(),
                                           r.log, r.core);
                    r.pidfd = r.pid > 0 ? cwbench::pidfdOpen(r.pid) : -1;
                    continue;
                }
                if (r.kind == Kind::Player)
                    r.before = resident(r.pid);
                if (r.playing()) {
                    if (m_profile && r.countEvents)
                        r.mapsBefore = mappings(r.pid);
                    say(r, "play " + r.file.toStdString());
                }
            }
            sleepSeconds(kWarmSeconds);
            for (Role &r : roles) {
                r.ticksBegin = cwbench::cpuTicks(r.pid);
                r.threadsBegin = cwbench::threads(r.pid);
                if (r.kind == Kind::Player)
                    say(r, "report");
            }
            const Clock::time_point begin = Clock::now();
            pid_t perf = -1;
            if (m_profile && counted && !m_perf.isEmpty())
                for (const Role &r : roles)
                    if (r.countEvents)
                        perf = cwbench::spawn(
                            {m_perf.toStdString(), "record", "-q", "-e", "cpu-clock", "-F", "2000", "--call-graph",
                             "dwarf", "-p", std::to_string(r.pid), "-o",
                             (m_logs + QStringLiteral("/footprint-perf-%1.data").arg(number)).toStdString()},
                            cwbench::currentEnvironment(), m_logs.toStdString() + "/footprint-perf.log",
                            r.core == m_infra ? -1 : m_infra);
            for (int s = 0; ok && s < seconds; s += kRssEverySeconds) {
                sleepSeconds(std::min(kRssEverySeconds, seconds - s));
                for (Role &r : roles) {
                    r.rssMax = std::max(r.rssMax, cwbench::rssKb(r.pid));
                    if (r.pidfd < 0 || cwbench::waitExit(r.pidfd, 0)) {
                        std::printf("  %s ended during the span (see %s)\n", r.name, r.log.c_str());
                        ok = false;
                    }
                }
            }
            const double span = std::chrono::duration<double>(Clock::now() - begin).count();
            if (perf > 0) {
                ::kill(perf, SIGINT);
                ::waitpid(perf, nullptr, 0);
            }
            std::map<QByteArray, Mapping> mapsAfter;
            for (Role &r : roles) {
                if (!ok)
                    break;
                const long ticks = cwbench::cpuTicks(r.pid);
                const std::vector<cwbench::ThreadSample> threadsEnd = cwbench::threads(r.pid);
                if (r.kind == Kind::Player)
                    say(r, "report");
                if (!counted)
                    continue;
                r.cpu.push_back(100.0 * double(ticks - r.ticksBegin) * cwbench::secondsPerTick() / span);
                r.threadRounds.push_back(threadSpans(r.threadsBegin, threadsEnd, span));
                r.rssPlaying.push_back(r.rssMax / 1024.0);
                if (r.kind != Kind::Player)
                    continue;
                const Resident now = resident(r.pid);
                r.rssBefore.push_back(r.before.rss / 1024.0);
                r.added.push_back((r.rssMax - r.before.rss) / 1024.0);
                r.anonAdded.push_back((now.anon - r.before.anon) / 1024.0);
                r.fileAdded.push_back((now.file - r.before.file) / 1024.0);
                r.pssAdded.push_back((now.pss - r.before.pss) / 1024.0);
                r.dirtyAdded.push_back((now.privateDirty - r.before.privateDirty) / 1024.0);
                if (m_profile && r.countEvents && r.playing()) {
                    std::printf("  %s: the mappings that grew from before the play to the span's end\n", r.name);
                    printGrowth(r.mapsBefore, mappings(r.pid));
                }
            }
            sleepSeconds(0.5);
            if (ok && counted)
                for (Role &r : roles)
                    if (r.kind == Kind::Player)
                        readReports(r, span);
        }
        for (Role &r : roles)
            finish(r);
        return ok;
    }

    // With `perf` (its path; empty for none), the counting player is also sampled over the span.
    void setProfile(bool on, const QString &perf, int infraCore)
    {
        m_profile = on;
        m_perf = perf;
        m_infra = infraCore;
    }

private:
    void say(Role &r, const std::string &line)
    {
        const std::string l = line + "\n";
        if (r.input < 0 || ::write(r.input, l.data(), l.size()) != ssize_t(l.size()))
            std::printf("  %s did not take \"%s\"\n", r.name, line.c_str());
    }

    QList<QByteArray> roundLines(const Role &r) const
    {
        return readFile(QString::fromStdString(r.log)).mid(r.logStart).split('\n');
    }

    // Every player has printed SHOWN, within 60 s.
    bool waitShown(const std::vector<Role> &roles)
    {
        const Clock::time_point until = Clock::now() + std::chrono::seconds(60);
        for (const Role &r : roles) {
            if (r.kind != Kind::Player)
                continue;
            while (!roundLines(r).contains("SHOWN")) {
                if (Clock::now() > until || cwbench::waitExit(r.pidfd, 100)) {
                    std::printf("  %s showed no window (see %s)\n", r.name, r.log.c_str());
                    return false;
                }
            }
        }
        return true;
    }

    // The two reports of the round: the frames given over the span, and the events counted.
    void readReports(Role &r, double span)
    {
        std::vector<std::pair<double, double>> reports;
        std::map<std::string, std::pair<long long, long long>> events;
        for (const QByteArray &line : roundLines(r)) {
            const QList<QByteArray> f = line.split('\t');
            if (f.value(0) == "REPORT" && f.size() >= 5) {
                reports.emplace_back(f.at(2).toDouble(), f.at(4).toDouble());
                events.clear(); // the first report's events are those before the span
            } else if (f.value(0) == "EVENT" && f.size() >= 5) {
                auto &e = events[(f.at(1) + "\t" + f.at(2)).toStdString()];
                e.first += f.at(3).toLongLong();
                e.second += f.at(4).toLongLong();
            }
        }
        if (reports.size() < 2) {
            std::printf("  %s gave no reports\n", r.name);
            r.failed = true;
            return;
        }
        const auto &[f0, s0] = reports[reports.size() - 2];
        const auto &[f1, s1] = reports.back();
        r.frames.push_back((f1 - f0) / span);
        r.silence.push_back(s1 - s0);
        for (const auto &[key, e] : events) {
            r.events[key].first += e.first;
            r.events[key].second += e.second;
        }
    }

    void finish(Role &r)
    {
        if (r.input >= 0)
            ::close(r.input);
        r.input = -1;
        if (r.pid <= 0)
            return;
        ::kill(r.pid, SIGTERM);
        if (!cwbench::waitExit(r.pidfd, 10000))
            ::kill(r.pid, SIGKILL);
        ::waitpid(r.pid, nullptr, 0);
        ::close(r.pidfd);
        r.pid = -1;
        r.pidfd = -1;
    }

    std::string m_display, m_bus;
    QString m_logs, m_serviceBase;
    std::vector<int> m_cores;
    bool m_profile = false;
    QString m_perf;
    int m_infra = -1;
};

void printSeries(const char *what, const std::vector<double> &v, int decimals = 2)
{
    std::printf("  %-44s", what);
    for (double x : v)
        std::printf(" %.*f", decimals, x);
    if (!v.empty())
        std::printf("   median %.*f", decimals, median(v));
    std::printf("\n");
}

// The threads of a role, medians over the rounds (a thread missing from a round counts 0 there).
void printThreads(const Role &r)
{
    std::map<std::string, std::vector<ThreadSpan>> byName;
    for (const auto &round : r.threadRounds)
        for (const auto &[name, t] : round)
            byName[name];
    for (const auto &round : r.threadRounds)
        for (auto &[name, v] : byName) {
            const auto it = round.find(name);
            v.push_back(it == round.end() ? ThreadSpan{} : it->second);
        }
    std::printf("  %s, by thread (medians of %zu rounds): %% of a core, wake-ups/s (voluntary switches), preempted/s\n",
                r.name, r.threadRounds.size());
    std::vector<std::pair<double, std::string>> order;
    for (const auto &[name, v] : byName) {
        std::vector<double> cpu;
        for (const ThreadSpan &t : v)
            cpu.push_back(t.cpuPercent);
        order.emplace_back(-median(cpu), name);
    }
    std::sort(order.begin(), order.end());
    for (const auto &[negCpu, name] : order) {
        std::vector<double> wake, pre;
        for (const ThreadSpan &t : byName[name]) {
            wake.push_back(t.wakeups);
            pre.push_back(t.preempted);
        }
        std::printf("    %-24s %6.3f %%  %7.1f /s  %5.1f /s\n", name.c_str(), -negCpu, median(wake), median(pre));
    }
    printSeries("  whole process, % of a core", r.cpu, 3);
}

QString percent(double v)
{
    return QStringLiteral("%1 %").arg(v, 0, 'f', 2);
}

void playingRows(const Role &player, const Role &floor, double absoluteAim)
{
    const QString &file = player.label;
    const double ratio = cwbench::Paired{player.cpu, floor.cpu}.ratioMedian();
    const double ours = median(player.cpu);
    QString note;
    const double rate = median(player.frames);
    if (player.failed || player.cpu.empty() || floor.cpu.empty()) {
        cwbench::row(QStringLiteral("CPU playing FLAC %1, player / decode floor").arg(file), QStringLiteral("<= 2.0x"),
                     QStringLiteral("not measured"), cwbench::Aim::Missed);
        return;
    }
    const double silence = *std::max_element(player.silence.begin(), player.silence.end());
    if (silence > 0)
        note = QStringLiteral("; %1 frames of silence while playing in a round").arg(silence, 0, 'f', 0);
    if (rate < 40000) // the device takes 44.1 kHz: the player did not play through the span
        note += QStringLiteral("; only %1 frames/s given to the device").arg(rate, 0, 'f', 0);
    const bool played = rate >= 40000;
    cwbench::row(QStringLiteral("CPU playing FLAC %1, player / decode floor").arg(file),
                 QStringLiteral("<= %1x").arg(kFloorRatioAim, 0, 'f', 1),
                 QStringLiteral("%1 / %2 = %3x%4")
                     .arg(percent(ours), percent(median(floor.cpu)))
                     .arg(ratio, 0, 'f', 2)
                     .arg(note),
                 played && ratio <= kFloorRatioAim ? cwbench::Aim::Met : cwbench::Aim::Missed);
    cwbench::row(QStringLiteral("CPU playing FLAC %1, player").arg(file),
                 QStringLiteral("<= %1 of a core").arg(percent(absoluteAim)), percent(ours) + note,
                 played && ours <= absoluteAim ? cwbench::Aim::Met : cwbench::Aim::Missed);
}

} // namespace

int main()
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const auto skipped = [](const QString &why) {
        std::printf("bench_footprint: %s\n", qPrintable(why));
        cwbench::row(QStringLiteral("CPU playing and at rest, against floors"), QStringLiteral("-"),
                     QStringLiteral("skipped: ") + why, cwbench::Aim::None);
        return 0;
    };
    if (!QFile::exists(QStringLiteral("/usr/bin/Xvfb")))
        return skipped(QStringLiteral("no Xvfb (bash scripts/setup installs it)"));
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER") && qEnvironmentVariableIsEmpty("CW_PULSE_NULL_SINK"))
        return skipped(QStringLiteral("no sound server of its own (scripts/bench starts a null sink)"));
    const int rounds = cwbench::envInt("CW_FOOTPRINT_ROUNDS", 10);
    const int seconds = cwbench::envInt("CW_FOOTPRINT_SECONDS", 30);
    const bool profile = qEnvironmentVariableIntValue("CW_FOOTPRINT_PROFILE") == 1;
    const std::vector<int> cores = coresFrom("CW_FOOTPRINT_CORES", "4-12");
    const std::vector<int> infra = coresFrom("CW_FOOTPRINT_INFRA", "2,3");
    pinSelf(infra.front());

    const QString logs = QDir::currentPath();
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/cw-footprint-XXXXXX"));
    const QString file44 = work.path() + QStringLiteral("/44k16.flac"),
                  file96 = work.path() + QStringLiteral("/96k24.flac");
    const int fileSeconds = kSettleSeconds + kWarmSeconds + seconds + 30;
    if (!makeFlac(file44, 44100, 16, fileSeconds) || !makeFlac(file96, 96000, 24, fileSeconds))
        return skipped(QStringLiteral("ffmpeg made no FLAC file"));

    pid_t xvfb = -1;
    const std::string number = cwbench::spawnTold({"/usr/bin/Xvfb", "-displayfd", cwbench::kToldFd, "-screen", "0",
                                                   "1920x1080x24", "-nolisten", "tcp"},
                                                  (logs + QStringLiteral("/footprint-xvfb.log")).toStdString(), &xvfb,
                                                  infra.back());
    if (number.empty()) {
        std::fprintf(stderr, "bench_footprint: Xvfb did not start\n");
        return 1;
    }
    cwbench::SessionBus bus;
    if (!bus.start((logs + QStringLiteral("/footprint-bus.log")).toStdString(), infra.front()))
        std::printf("bench_footprint: no session bus of its own (dbus-daemon did not start); the players go without\n");
    // The service, a process of its own; it prints its port first.
    const std::string serviceLog = (logs + QStringLiteral("/footprint-service.log")).toStdString();
    QFile::remove(QString::fromStdString(serviceLog));
    const pid_t service = cwbench::spawn({CW_LOCALSERVICE_PROGRAM, "--port", "0"}, cwbench::currentEnvironment(),
                                         serviceLog, infra.front());
    int port = 0;
    for (int i = 0; i < 100 && port == 0; ++i) {
        sleepSeconds(0.1);
        port = readFile(QString::fromStdString(serviceLog)).split('\n').value(0).trimmed().toInt();
    }
    const auto stopServers = [&] {
        for (const pid_t p : {service, xvfb})
            if (p > 0) {
                ::kill(p, SIGTERM);
                ::waitpid(p, nullptr, 0);
            }
    };
    if (port == 0) {
        std::fprintf(stderr, "bench_footprint: the local service did not start\n");
        stopServers();
        return 1;
    }

    std::vector<Role> roles = {
        {"bare window", Kind::Bare, {}, {}},
        {"player, home page", Kind::Player, QStringLiteral("home"), {}},
        {"player, local page", Kind::Player, QStringLiteral("local"), {}},
        {"player playing 44.1/16", Kind::Player, QStringLiteral("local"), file44},
        {"player playing 96/24", Kind::Player, QStringLiteral("local"), file96},
        {"player playing 44.1/16, home page", Kind::Player, QStringLiteral("home"), file44},
        {"floor playing 44.1/16", Kind::Floor, {}, file44},
        {"floor playing 96/24", Kind::Floor, {}, file96},
    };
    if (profile)
        roles.push_back({"player playing 44.1/16, counting", Kind::Player, QStringLiteral("local"), file44, true});
    std::printf("bench_footprint: Xvfb :%s, service on port %d, %d rounds of %d s after one not counted, load %s",
                number.c_str(), port, rounds, seconds, readFile(QStringLiteral("/proc/loadavg")).constData());
    Footprint bench(":" + number, bus.address(), logs, QStringLiteral("http://127.0.0.1:%1/").arg(port), cores);
    const QString perf = QStandardPaths::findExecutable(QStringLiteral("perf"));
    bench.setProfile(profile, perf, infra.back());
    for (int r = 0; r <= rounds; ++r)
        if (!bench.round(roles, r, seconds, r > 0)) {
            stopServers();
            return 1;
        }
    stopServers();
    std::printf("bench_footprint: done, load %s", readFile(QStringLiteral("/proc/loadavg")).constData());

    const Role &bare = roles[0], &home = roles[1], &local = roles[2], &play44 = roles[3], &play96 = roles[4],
               &play44Home = roles[5], &floor44 = roles[6], &floor96 = roles[7];
    roles[3].label = roles[6].label = QStringLiteral("44.1 kHz/16-bit");
    roles[4].label = roles[7].label = QStringLiteral("96 kHz/24-bit");
    const double per30 = 30.0 / 100.0; // % of a core over the span -> s per 30 s
    const auto idle = [&](const Role &r) {
        std::vector<double> s;
        for (double c : r.cpu)
            s.push_back(c * per30);
        return s;
    };
    std::printf("each round: %% of a core over the span (idle: s per 30 s), RSS in MB\n");
    printSeries("idle CPU s/30 s, bare window", idle(bare));
    printSeries("idle CPU s/30 s, player, home page", idle(home));
    printSeries("idle CPU s/30 s, player, local page", idle(local));
    printSeries("RSS idle, bare window", bare.rssPlaying, 1);
    printSeries("RSS idle, player, home page", home.rssPlaying, 1);
    printSeries("RSS idle, player, local page", local.rssPlaying, 1);
    for (const Role *r : {&play44, &play96, &play44Home, &floor44, &floor96}) {
        std::printf("  %s\n", r->name);
        printSeries("  CPU, % of a core", r->cpu, 3);
        printSeries("  RSS playing (largest sample)", r->rssPlaying, 1);
        if (r->kind == Kind::Player) {
            printSeries("  RSS before the play", r->rssBefore, 1);
            printSeries("  RSS added", r->added, 1);
            printSeries("  of it anonymous (at the span's end)", r->anonAdded, 1);
            printSeries("  of it files (at the span's end)", r->fileAdded, 1);
            printSeries("  PSS added (at the span's end)", r->pssAdded, 1);
            printSeries("  private dirty added (at the span's end)", r->dirtyAdded, 1);
            printSeries("  frames/s given to the device", r->frames, 0);
            printSeries("  frames of silence while playing", r->silence, 0);
        }
    }
    printSeries("ratio 44.1/16, player / floor", {cwbench::Paired{play44.cpu, floor44.cpu}.ratioMedian()});
    printSeries("ratio 96/24, player / floor", {cwbench::Paired{play96.cpu, floor96.cpu}.ratioMedian()});
    for (const Role *r : {&play44, &play96, &floor44, &floor96, &home, &local})
        printThreads(*r);
    if (profile) {
        const Role &counting = roles[8];
        std::printf("  %s: the main thread's events over the span, per second (medians not taken: all rounds summed)\n",
                    counting.name);
        std::vector<std::pair<long long, std::string>> order;
        for (const auto &[key, e] : counting.events)
            order.emplace_back(-e.first, key);
        std::sort(order.begin(), order.end());
        const double total = double(counting.cpu.size()) * seconds;
        for (const auto &[neg, key] : order) {
            const auto &e = counting.events.at(key);
            std::printf("    %8.2f /s  %s%s\n", double(-neg) / total, key.c_str(),
                        e.second ? qPrintable(
                            QStringLiteral("  (%1 px a paint)").arg(double(e.second) / double(-neg), 0, 'f', 0))
                                 : "");
        }
        printThreads(counting);
        if (!perf.isEmpty()) {
            // Where the CPU went, by thread and then by function (with what it calls), from the samples.
            for (const QStringList &sort :
                 {QStringList{QStringLiteral("pid")}, QStringList{QStringLiteral("pid,symbol")}}) {
                QProcess report;
                report.start(perf, QStringList{QStringLiteral("report"), QStringLiteral("-i"),
                                               logs + QStringLiteral("/footprint-perf-1.data"),
                                               QStringLiteral("--stdio"), QStringLiteral("-g"), QStringLiteral("none"),
                                               QStringLiteral("--percent-limit"), QStringLiteral("1"),
                                               QStringLiteral("--children"), QStringLiteral("--sort")}
                                       + sort);
                report.waitForFinished(120000);
                std::printf("  samples of the first counted round (perf report --children --sort %s):\n",
                            qPrintable(sort.join(' ')));
                for (const QByteArray &line : report.readAllStandardOutput().split('\n'))
                    if (!line.startsWith('#') && !line.trimmed().isEmpty() && !line.contains("0x0000"))
                        std::printf("    %s\n", line.left(160).constData());
            }
        }
    }

    playingRows(play44, floor44, kAbsoluteAim44);
    playingRows(play96, floor96, kAbsoluteAim96);
    const auto idleRow = [&](const QString &figure, const Role &r) {
        const double ours = median(idle(r)), floor = median(idle(bare));
        const QString ratio = floor > 0 ? QStringLiteral(" = %1x").arg(ours / floor, 0, 'f', 1) : QString();
        cwbench::row(figure, QStringLiteral("<= %1 s").arg(kIdleAim, 0, 'f', 2),
                     QStringLiteral("%1 s (bare window %2 s%3)").arg(ours, 0, 'f', 2).arg(floor, 0, 'f', 2).arg(ratio),
                     ours <= kIdleAim ? cwbench::Aim::Met : cwbench::Aim::Missed);
    };
    idleRow(QStringLiteral("idle CPU per 30 s, home page shown"), home);
    idleRow(QStringLiteral("idle CPU per 30 s, local music page shown"), local);
    for (const Role *r : {&play44, &play96}) {
        const double added = median(r->added);
        cwbench::row(QStringLiteral("RSS that playback adds, FLAC %1").arg(r->label),
                     QStringLiteral("<= %1 MB").arg(kAddedRssAim, 0, 'f', 0),
                     QStringLiteral("%1 MB (%2 -> %3 MB)")
                         .arg(added, 0, 'f', 1)
                         .arg(median(r->rssBefore), 0, 'f', 1)
                         .arg(median(r->rssPlaying), 0, 'f', 1),
                     added <= kAddedRssAim ? cwbench::Aim::Met : cwbench::Aim::Missed);
    }
    return 0;
}
