// Cold and warm start of the built player on an X display of its own (Xvfb), against a bare Qt
// Widgets main window of the same size started on the same display in the same run. Both find a
// session bus of the bench's own, as the programs of a desktop session do.
//
// Each launch runs in a fresh HOME ("cold", a first launch) or again in the HOME of the launch
// before ("warm"); the time runs from exec until the X server maps a window of that process, and
// on until every pixel of that window on the screen has been drawn (its first whole frame). The
// sides take turns (bare, player, bare, player ...) so that drift of the machine's speed falls
// on both; medians of the rounds are reported, and the ratio is the median of each round's own.
// Once mapped, a launch is left until it has gone quiet (no CPU for 100 ms), then closed as a
// user would close it. Afterwards both sides are left alone with their windows shown, and their
// memory and CPU while idle are read.
//   CW_COLDSTART_ROUNDS  counted rounds (default 10, after one not counted)
//   CW_IDLE_SECONDS      seconds of CPU counted while idle (default 30, after 10 s settling)
//   CW_BENCH_DISPLAY     the X display number to use (default: a free one)
//   CW_COLDSTART_COMPARE another build of the player (an older revision's, say), timed in the
//                        same rounds against the same bare window and idle beside the others
#include "BenchProcess.h"
#include "BenchReport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using cwbench::cpuMsAllThreads;
using cwbench::cpuTicks;
using cwbench::envInt;
using cwbench::kToldFd;
using cwbench::median;
using cwbench::pidfdOpen;
using cwbench::rssKb;
using cwbench::SessionBus;
using cwbench::spawn;
using cwbench::spawnTold;
using cwbench::waitExit;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// An X server of its own, and a connection that watches top-level windows being mapped and drawn.
class XServer
{
public:
    // The root's colour, which no window draws: the windows have no background of their own, so
    // at their mapping the server leaves the root's pixels where they are not drawn yet.
    static constexpr uint32_t kUndrawn = 0xfe01fd;

    ~XServer()
    {
        if (m_conn)
            xcb_disconnect(m_conn);
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    bool start(const std::string &log)
    {
        // CW_BENCH_DISPLAY (a number) puts the server on that display; otherwise it takes a free one.
        const QByteArray asked = qgetenv("CW_BENCH_DISPLAY");
        std::vector<std::string> argv{"/usr/bin/Xvfb", "-displayfd", kToldFd, "-screen", "0",
                                      "1920x1080x24",  "-nolisten",  "tcp"};
        if (!asked.isEmpty())
            argv.insert(argv.begin() + 1, (QByteArray(":") + asked).toStdString());
        const std::string number = spawnTold(argv, log, &m_pid);
        if (number.empty())
            return false;
        m_display = ":" + number;
        m_conn = xcb_connect(m_display.c_str(), nullptr);
        if (xcb_connection_has_error(m_conn))
            return false;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data;
        m_root = screen->root;
        m_width = screen->width_in_pixels;
        m_height = screen->height_in_pixels;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_conn, m_root, XCB_CW_EVENT_MASK, &mask);
        const uint32_t background = kUndrawn;
        xcb_change_window_attributes(m_conn, m_root, XCB_CW_BACK_PIXEL, &background);
        xcb_clear_area(m_conn, 0, m_root, 0, 0, 0, 0);
        m_pidAtom = atom("_NET_WM_PID");
        m_protocols = atom("WM_PROTOCOLS");
        m_delete = atom("WM_DELETE_WINDOW");
        xcb_flush(m_conn);
        return true;
    }

    const std::string &display() const { return m_display; }

    // Waits until a window of `pid` is mapped, at most `ms`; the window, or none when the
    // process ended or the time ran out. Events of other windows are dropped.
    std::optional<xcb_window_t> waitMapped(pid_t pid, int pidfd, int ms)
    {
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            while (xcb_generic_event_t *ev = xcb_poll_for_event(m_conn)) {
                std::optional<xcb_window_t> found;
                if ((ev->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                    auto *map = reinterpret_cast<xcb_map_notify_event_t *>(ev);
                    if (!map->override_redirect && windowPid(map->window) == pid)
                        found = map->window;
                }
                std::free(ev);
                if (found)
                    return found;
            }
            const int left = int(
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
            if (left <= 0 || xcb_connection_has_error(m_conn))
                return std::nullopt;
            pollfd p[2] = {{xcb_get_file_descriptor(m_conn), POLLIN, 0}, {pidfd, POLLIN, 0}};
            if (::poll(p, 2, left) > 0 && (p[1].revents & POLLIN))
                return std::nullopt;
        }
    }

    // Waits until no pixel of the mapped `window` on the screen shows the root's colour any
    // longer, at most `ms`; false when the process ended or the time ran out.
    bool waitWhole(xcb_window_t window, int pidfd, int ms)
    {
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        const std::optional<Rect> area = onScreen(window);
        if (!area)
            return false;
        for (;;) {
            if (isDrawn(*area))
                return true;
            // A millisecond between looks: each one copies the window out of the server.
            if (Clock::now() >= deadline || waitExit(pidfd, 1))
                return false;
        }
    }

    // Asks the window to close, as the window manager does for its close button.
    void close(xcb_window_t window)
    {
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = window;
        ev.type = m_protocols;
        ev.data.data32[0] = m_delete;
        ev.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_conn, false, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&ev));
        xcb_flush(m_conn);
    }

private:
    struct Rect
    {
        int16_t x, y;
        uint16_t width, height;
    };

    // Where the window lies on the screen, cut to the screen.
    std::optional<Rect> onScreen(xcb_window_t window)
    {
        xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(m_conn, xcb_get_geometry(m_conn, window), nullptr);
        xcb_translate_coordinates_reply_t *t =
            xcb_translate_coordinates_reply(m_conn, xcb_translate_coordinates(m_conn, window, m_root, 0, 0), nullptr);
        std::optional<Rect> r;
        if (g && t) {
            const int x0 = std::max(0, int(t->dst_x)), y0 = std::max(0, int(t->dst_y));
            const int x1 = std::min(int(m_width), t->dst_x + g->width),
                      y1 = std::min(int(m_height), t->dst_y + g->height);
            if (x1 > x0 && y1 > y0)
                r = Rect{int16_t(x0), int16_t(y0), uint16_t(x1 - x0), uint16_t(y1 - y0)};
        }
        std::free(g);
        std::free(t);
        return r;
    }

    // Whether no pixel of the area shows the root's colour (read from the root: nothing else
    // lies over the window).
    bool isDrawn(const Rect &r)
    {
        xcb_get_image_reply_t *image = xcb_get_image_reply(m_conn,
                                                           xcb_get_image(m_conn, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, r.x,
                                                                         r.y, r.width, r.height, ~0u),
                                                           nullptr);
        bool drawn = false;
        // At depth 24 a pixel takes 32 bits.
        if (image && xcb_get_image_data_length(image) == int(r.width) * r.height * 4) {
            const uint8_t *data = xcb_get_image_data(image);
            drawn = true;
            for (int i = 0; drawn && i < int(r.width) * r.height; ++i) {
                uint32_t pixel;
                std::memcpy(&pixel, data + 4 * i, 4);
                drawn = (pixel & 0xffffff) != kUndrawn;
            }
        }
        std::free(image);
        return drawn;
    }

    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *r =
            xcb_intern_atom_reply(m_conn, xcb_intern_atom(m_conn, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }

    pid_t windowPid(xcb_window_t window)
    {
        xcb_get_property_reply_t *r = xcb_get_property_reply(
            m_conn, xcb_get_property(m_conn, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        pid_t pid = -1;
        if (r && xcb_get_property_value_length(r) == 4)
            pid = pid_t(*static_cast<uint32_t *>(xcb_get_property_value(r)));
        std::free(r);
        return pid;
    }

    pid_t m_pid = -1;
    std::string m_display;
    xcb_connection_t *m_conn = nullptr;
    xcb_window_t m_root = 0;
    uint16_t m_width = 0, m_height = 0;
    xcb_atom_t m_pidAtom = 0, m_protocols = 0, m_delete = 0;
};

struct Side
{
    const char *name;
    std::vector<std::string> argv;
    std::vector<double> cold, warm, coldSettled, coldCpu, coldMappedCpu;
    std::vector<double> coldWhole, warmWhole; // to the first whole frame
};

struct Launch
{
    pid_t pid = -1;
    int pidfd = -1;
    xcb_window_t window = 0;
    double mappedMs = -1;
    double wholeMs = -1;     // exec until the window's first whole frame
    double settledMs = -1;   // exec until no CPU for 100 ms
    double cpuMs = -1;       // CPU used by then
    double mappedCpuMs = -1; // CPU used until the window was mapped
};

class Bench
{
public:
    Bench(XServer &x, std::string busAddress, const QString &logs, int closedPort)
        : m_x(x)
        , m_busAddress(std::move(busAddress))
        , m_logs(logs)
        , m_closedPort(closedPort)
    {
    }

    // A fresh HOME: the player's settings only point it at a port that refuses connections, so
    // the launch goes without network and never reaches a service that happens to be running.
    QString freshHome(const QString &name)
    {
        auto *dir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/cw-coldstart-XXXXXX"));
        m_homes.emplace_back(dir);
        const QString home = dir->path() + QLatin1Char('/') + name;
        cwbench::makeHome(home, QStringLiteral("http://127.0.0.1:%1/").arg(m_closedPort));
        return home;
    }

    // This process's environment with the display and a HOME of the launch's own.
    std::vector<std::string> environment(const QString &home) const
    {
        return cwbench::launchEnvironment(home, m_x.display(), m_busAddress);
    }

    Launch start(const Side &side, const QString &home)
    {
        const std::vector<std::string> env = environment(home);
        const std::string log =
            (m_logs + QStringLiteral("/coldstart-%1.log").arg(QLatin1String(side.name))).toStdString();
        Launch l;
        const Clock::time_point t0 = Clock::now();
        l.pid = spawn(side.argv, env, log);
        if (l.pid <= 0)
            return l;
        l.pidfd = pidfdOpen(l.pid);
        if (auto w = m_x.waitMapped(l.pid, l.pidfd, 30000)) {
            l.mappedMs = msSince(t0);
            l.mappedCpuMs = cpuMsAllThreads(l.pid);
            l.window = *w;
            if (m_x.waitWhole(l.window, l.pidfd, 10000))
                l.wholeMs = msSince(t0);
        }
        if (l.mappedMs < 0)
            return l;
        // Settled: no CPU over 100 ms (the clock tick is 10 ms), at most 10 s after exec.
        long before = cpuTicks(l.pid);
        while (msSince(t0) < 10000 && !waitExit(l.pidfd, 100)) {
            const long now = cpuTicks(l.pid);
            if (now == before) {
                l.settledMs = msSince(t0) - 100;
                l.cpuMs = double(now) * 1000.0 / double(sysconf(_SC_CLK_TCK));
                break;
            }
            before = now;
        }
        return l;
    }

    // Closes the window and waits for the process to end; kills it when it does not.
    bool finish(Launch &l)
    {
        bool clean = true;
        if (l.window)
            m_x.close(l.window);
        if (!l.window || !waitExit(l.pidfd, 10000)) {
            ::kill(l.pid, SIGKILL);
            clean = false;
        }
        ::waitpid(l.pid, nullptr, 0);
        ::close(l.pidfd);
        return clean;
    }

    // Runs a program to its end in a fresh HOME; what it printed, empty when it failed.
    QByteArray runToEnd(const std::vector<std::string> &argv)
    {
        const QString home = freshHome(QStringLiteral("phases"));
        const QString out = home + QStringLiteral("/output");
        const pid_t pid = spawn(argv, environment(home), out.toStdString());
        if (pid <= 0)
            return {};
        const int pidfd = pidfdOpen(pid);
        if (!waitExit(pidfd, 30000))
            ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(pidfd);
        QFile f(out);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 && f.open(QIODevice::ReadOnly) ? f.readAll()
                                                                                            : QByteArray();
    }

    // One launch: cold in a fresh HOME or warm in a given one; false when no window came.
    bool once(Side &side, bool counted, QString &home, bool warm)
    {
        if (!warm)
            home = freshHome(QLatin1String(side.name));
        Launch l = start(side, home);
        const bool mapped = l.mappedMs >= 0;
        if (!finish(l))
            std::printf("  %s did not end when its window was closed; killed\n", side.name);
        if (!mapped) {
            std::printf("  %s showed no window\n", side.name);
            return false;
        }
        if (l.wholeMs < 0)
            std::printf("  %s's window was not drawn whole within 10 s\n", side.name);
        if (counted) {
            (warm ? side.warm : side.cold).push_back(l.mappedMs);
            if (l.wholeMs >= 0)
                (warm ? side.warmWhole : side.coldWhole).push_back(l.wholeMs);
            if (!warm)
                side.coldMappedCpu.push_back(l.mappedCpuMs);
            if (!warm && l.settledMs >= 0) {
                side.coldSettled.push_back(l.settledMs);
                side.coldCpu.push_back(l.cpuMs);
            }
        }
        return true;
    }

private:
    XServer &m_x;
    std::string m_busAddress;
    QString m_logs;
    int m_closedPort;
    std::vector<std::unique_ptr<QTemporaryDir>> m_homes;
};

void ratioRow(const QString &figure, const std::vector<double> &player, const std::vector<double> &bare, double aim)
{
    const double ratio = cwbench::Paired{player, bare}.ratioMedian();
    cwbench::row(figure, QStringLiteral("< %1x").arg(aim, 0, 'f', 1),
                 QStringLiteral("%1 ms / %2 ms = %3x")
                     .arg(median(player), 0, 'f', 1)
                     .arg(median(bare), 0, 'f', 1)
                     .arg(ratio, 0, 'f', 2),
                 ratio < aim ? cwbench::Aim::Met : cwbench::Aim::Missed);
}

void printSeries(const char *what, const std::vector<double> &v)
{
    std::printf("  %-34s", what);
    for (double x : v)
        std::printf(" %5.1f", x);
    if (!v.empty())
        std::printf("   median %5.1f  min %5.1f  max %5.1f", median(v), *std::min_element(v.begin(), v.end()),
                    *std::max_element(v.begin(), v.end()));
    std::printf("\n");
}

// A side's times over the bare window's, round by round (the medians), to the mapping and to the
// whole frame.
void printRatios(const char *who, const Side &side, const Side &bare)
{
    std::printf("  ratio %s / bare, cold: %.2fx, warm: %.2fx; to the whole frame, cold: %.2fx, warm: %.2fx\n", who,
                cwbench::Paired{side.cold, bare.cold}.ratioMedian(),
                cwbench::Paired{side.warm, bare.warm}.ratioMedian(),
                cwbench::Paired{side.coldWhole, bare.coldWhole}.ratioMedian(),
                cwbench::Paired{side.warmWhole, bare.warmWhole}.ratioMedian());
}

} // namespace

int main()
{
    if (!QFile::exists(QStringLiteral("/usr/bin/Xvfb"))) {
        std::printf("bench_coldstart: Xvfb is not installed (bash scripts/setup installs it)\n");
        cwbench::row(QStringLiteral("cold start on X, player / bare window"), QStringLiteral("< 2.0x"),
                     QStringLiteral("skipped: no Xvfb"), cwbench::Aim::None);
        return 0;
    }
    const QString logs = QDir::currentPath();
    XServer x;
    if (!x.start((logs + QStringLiteral("/coldstart-xvfb.log")).toStdString())) {
        std::fprintf(stderr, "bench_coldstart: Xvfb did not start\n");
        return 1;
    }
    // A port bound but not listening: connections to it are refused at once.
    const int closed = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (closed < 0 || ::bind(closed, reinterpret_cast<sockaddr *>(&addr), len) != 0
        || ::getsockname(closed, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
        std::fprintf(stderr, "bench_coldstart: no port to refuse connections on\n");
        return 1;
    }
    SessionBus bus;
    if (!bus.start((logs + QStringLiteral("/coldstart-bus.log")).toStdString()))
        std::printf(
            "bench_coldstart: no session bus of its own (dbus-daemon did not start); the launches go without\n");
    Bench bench(x, bus.address(), logs, ntohs(addr.sin_port));

    const int rounds = envInt("CW_COLDSTART_ROUNDS", 10);
    Side bare{"bare", {CW_BARE_WINDOW}, {}, {}, {}, {}, {}, {}, {}};
    Side player{"player", {CW_PLAYER}, {}, {}, {}, {}, {}, {}, {}};
    Side bareGl{"bare-shared-gl", {CW_BARE_WINDOW, "--share-gl-contexts"}, {}, {}, {}, {}, {}, {}, {}};
    std::printf("bench_coldstart: on Xvfb %s with a session bus of its own, %d rounds after one not counted; "
                "exec -> window mapped, and -> its first whole frame, ms\n",
                x.display().c_str(), rounds);
    const QByteArray compared = qgetenv("CW_COLDSTART_COMPARE");
    Side other{"compared", {compared.toStdString()}, {}, {}, {}, {}, {}, {}, {}};
    if (!compared.isEmpty())
        std::printf("  compared with %s\n", compared.constData());
    for (int r = 0; r <= rounds; ++r) {
        const bool counted = r > 0;
        QString bareHome, playerHome, glHome, otherHome;
        // Cold, then warm in the same HOME, the sides in turn.
        if (!bench.once(bare, counted, bareHome, false) || !bench.once(player, counted, playerHome, false)
            || (!compared.isEmpty() && !bench.once(other, counted, otherHome, false))
            || !bench.once(bare, counted, bareHome, true) || !bench.once(player, counted, playerHome, true)
            || (!compared.isEmpty() && !bench.once(other, counted, otherHome, true))
            || !bench.once(bareGl, counted, glHome, false))
            return 1;
    }
    printSeries("bare window, cold", bare.cold);
    printSeries("player, cold", player.cold);
    printSeries("bare window, warm", bare.warm);
    printSeries("player, warm", player.warm);
    printSeries("bare window, cold, whole frame", bare.coldWhole);
    printSeries("player, cold, whole frame", player.coldWhole);
    printSeries("bare window, warm, whole frame", bare.warmWhole);
    printSeries("player, warm, whole frame", player.warmWhole);
    if (!compared.isEmpty()) {
        printSeries("compared player, cold", other.cold);
        printSeries("compared player, warm", other.warm);
        printSeries("compared player, cold, whole frame", other.coldWhole);
        printSeries("compared player, warm, whole frame", other.warmWhole);
        printRatios("compared player", other, bare);
    }
    printSeries("bare window + shared GL contexts", bareGl.cold);
    printSeries("bare window, cold, CPU until mapped", bare.coldMappedCpu);
    printSeries("player, cold, CPU until mapped", player.coldMappedCpu);
    if (!compared.isEmpty())
        printSeries("compared player, cold, CPU until mapped", other.coldMappedCpu);
    printSeries("bare window, cold, settled", bare.coldSettled);
    printSeries("player, cold, settled", player.coldSettled);
    printSeries("bare window, cold, CPU until settled", bare.coldCpu);
    printSeries("player, cold, CPU until settled", player.coldCpu);
    printRatios("player", player, bare);

    // Where the player's own launch spends its time, in phases.
    const char *const phaseNames[] = {"main() -> application object", "single-instance channel", "main window built",
                                      "rest of the launch, show()", "show() -> exposed"};
    std::vector<double> phases[5];
    for (int r = 0; r < 5; ++r) {
        const QByteArray out = bench.runToEnd({CW_PHASES});
        for (const QByteArray &line : out.split('\n'))
            if (line.startsWith("PHASES\t")) {
                const QList<QByteArray> f = line.split('\t');
                for (int i = 0; i < 5 && i + 1 < f.size(); ++i)
                    phases[i].push_back(f.at(i + 1).toDouble());
            }
    }
    std::printf("  the player's launch in phases (in-process, medians of %zu):\n", phases[0].size());
    for (int i = 0; i < 5; ++i)
        std::printf("    %-32s %5.0f ms\n", phaseNames[i], median(phases[i]));

    // Idle: both left alone with their windows shown, nothing playing.
    const int idleSeconds = envInt("CW_IDLE_SECONDS", 30);
    Launch idle[3] = {bench.start(bare, bench.freshHome(QStringLiteral("idle-bare"))),
                      bench.start(player, bench.freshHome(QStringLiteral("idle-player"))),
                      {}};
    if (!compared.isEmpty())
        idle[2] = bench.start(other, bench.freshHome(QStringLiteral("idle-compared")));
    const int idlers = compared.isEmpty() ? 2 : 3;
    long rss[3] = {-1, -1, -1}, ticks[3] = {-1, -1, -1};
    const bool allShown = std::all_of(idle, idle + idlers, [](const Launch &l) { return l.mappedMs >= 0; });
    if (allShown && !waitExit(idle[1].pidfd, 10000)) {
        long before[3] = {};
        for (int i = 0; i < idlers; ++i) {
            rss[i] = rssKb(idle[i].pid);
            before[i] = cpuTicks(idle[i].pid);
        }
        if (!waitExit(idle[1].pidfd, idleSeconds * 1000))
            for (int i = 0; i < idlers; ++i)
                ticks[i] = cpuTicks(idle[i].pid) - before[i];
    }
    for (Launch &l : idle)
        if (l.pid > 0)
            bench.finish(l);
    if (ticks[1] < 0) {
        std::printf("  the idle player ended or showed no window\n");
        return 1;
    }
    const double tick = 1.0 / double(sysconf(_SC_CLK_TCK));
    std::printf("  idle, window shown: RSS after 10 s  bare %.1f MB  player %.1f MB;  CPU in %d s  bare %.2f s  player "
                "%.2f s\n",
                rss[0] / 1024.0, rss[1] / 1024.0, idleSeconds, ticks[0] * tick, ticks[1] * tick);
    if (!compared.isEmpty())
        std::printf("  idle, window shown: compared player  RSS after 10 s %.1f MB;  CPU in %d s %.2f s\n",
                    rss[2] / 1024.0, idleSeconds, ticks[2] * tick);

    ratioRow(QStringLiteral("cold start on X (fresh HOME), player / bare window"), player.cold, bare.cold, 2.0);
    ratioRow(QStringLiteral("warm start on X (same HOME again), player / bare window"), player.warm, bare.warm, 2.0);
    cwbench::row(QStringLiteral("cold start on X to the first whole frame, player / bare window"), QStringLiteral("-"),
                 QStringLiteral("%1 ms / %2 ms = %3x")
                     .arg(median(player.coldWhole), 0, 'f', 1)
                     .arg(median(bare.coldWhole), 0, 'f', 1)
                     .arg(cwbench::Paired{player.coldWhole, bare.coldWhole}.ratioMedian(), 0, 'f', 2),
                 cwbench::Aim::None);
    cwbench::row(QStringLiteral("cold start on X, bare window with shared GL contexts"), QStringLiteral("-"),
                 QStringLiteral("%1 ms").arg(median(bareGl.cold), 0, 'f', 0), cwbench::Aim::None);
    cwbench::row(QStringLiteral("cold start on X, player: exec until quiet / CPU by then"), QStringLiteral("-"),
                 QStringLiteral("%1 ms / %2 ms")
                     .arg(median(player.coldSettled), 0, 'f', 0)
                     .arg(median(player.coldCpu), 0, 'f', 0),
                 cwbench::Aim::None);
    cwbench::row(QStringLiteral("idle, window shown: RSS after 10 s, player / bare window"), QStringLiteral("-"),
                 QStringLiteral("%1 MB / %2 MB").arg(rss[1] / 1024.0, 0, 'f', 1).arg(rss[0] / 1024.0, 0, 'f', 1),
                 cwbench::Aim::None);
    // Nothing moves and nothing plays: a few clock ticks at most.
    const double idleCpu = ticks[1] * tick;
    cwbench::row(QStringLiteral("idle, window shown: player CPU in %1 s").arg(idleSeconds), QStringLiteral("< 0.05 s"),
                 QStringLiteral("%1 s").arg(idleCpu, 0, 'f', 2),
                 idleCpu < 0.05 ? cwbench::Aim::Met : cwbench::Aim::Missed);
    return 0;
}
