/*
 * Starts programs with posix_spawn and reads their CPU time, memory and threads from Linux's
 * /proc. spawn is the base: spawnTold builds on it to catch the line a server reports, and
 * SessionBus keeps the pid and address from that so its destructor can end the server. The /proc
 * readers open their files anew at each call and keep nothing between calls. Apart from
 * SessionBus, nothing here reaps a child, so whoever calls spawn or spawnTold must wait for the
 * pid.
 */
#include "BenchProcess.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace cwbench {

pid_t spawn(const std::vector<std::string> &argv, const std::vector<std::string> &env, const std::string &log, int core,
            int *input)
{
    // These arrays only borrow the strings' buffers, so argv and env must stay unchanged until
    // posix_spawn returns. argv needs at least one entry, and the first must be a path, as PATH is
    // not searched.
    std::vector<char *> a, e;
    for (const std::string &s : argv)
        a.push_back(const_cast<char *>(s.c_str()));
    a.push_back(nullptr);
    for (const std::string &s : env)
        e.push_back(const_cast<char *>(s.c_str()));
    e.push_back(nullptr);
    int pipeEnds[2] = {-1, -1};
    // Close-on-exec keeps both pipe ends out of the child, whose dup2 copy on descriptor 0 loses
    // the flag. A write end left open in the child would keep it from ever seeing end of input.
    if (input && ::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    if (input)
        posix_spawn_file_actions_adddup2(&fa, pipeEnds[0], 0);
    else
        posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Must follow the opening of descriptor 1: errors then go to the same open log file as the
    // output.
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    // The child takes the mask of the thread that spawns it, before its first instruction: so
    // are all its threads and children on that core from the start.
    cpu_set_t before;
    const bool pin = core >= 0 && ::sched_getaffinity(0, sizeof before, &before) == 0;
    if (pin) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(core, &one);
        ::sched_setaffinity(0, sizeof one, &one);
    }
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, a[0], &fa, nullptr, a.data(), e.data());
    // Put back whether or not the spawn worked, or the benchmark's own thread would stay on the
    // child's core.
    if (pin)
        ::sched_setaffinity(0, sizeof before, &before);
    posix_spawn_file_actions_destroy(&fa);
    // The write end now belongs to the caller, and closing it gives the child its end of input.
    if (input) {
        ::close(pipeEnds[0]);
        *input = rc == 0 ? pipeEnds[1] : -1;
        if (rc != 0)
            ::close(pipeEnds[1]);
    }
    return rc == 0 ? pid : -1;
}

std::vector<std::string> currentEnvironment()
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e)
        env.emplace_back(*e);
    return env;
}

void makeHome(const QString &home, const QString &serviceBase)
{
    QDir().mkpath(home + QStringLiteral("/.config"));
    QDir().mkpath(home + QStringLiteral("/run"));
    // The XDG rules ask for a runtime folder that its owner alone can access (0700).
    QFile::setPermissions(home + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile settings(home + QStringLiteral("/.config/" CW_BUNDLE_IDENTIFIER ".json"));
    if (settings.open(QIODevice::WriteOnly))
        settings.write(
            QStringLiteral("{\"APIBaseURL\": \"%1\", \"WebSiteURL\": \"%1web/\", \"ShopURL\": \"%1shop/\"}\n")
                .arg(serviceBase)
                .toUtf8());
    settings.close();
    // syncfs flushes the whole file system that holds the HOME, so the settings must be closed
    // first for their bytes to have left Qt's buffer.
    const int fd = ::open(QFile::encodeName(home).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}

std::vector<std::string> launchEnvironment(const QString &home, const std::string &display,
                                           const std::string &busAddress)
{
    std::vector<std::string> env;
    // The "=" is part of each prefix, so HOME= does not also drop a name that merely starts with
    // HOME. The variables not set again below, such as XDG_CONFIG_HOME, fall back to their
    // defaults under the new HOME.
    static const char *const replaced[] = {
        "HOME=",    "XDG_CONFIG_HOME=", "XDG_DATA_HOME=",   "XDG_CACHE_HOME=",  "XDG_RUNTIME_DIR=",
        "DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "CW_LAUNCH_EPOCH=", "DBUS_SESSION_BUS_ADDRESS="};
    for (char **e = environ; *e; ++e)
        if (std::none_of(std::begin(replaced), std::end(replaced),
                         [e](const char *r) { return std::strncmp(*e, r, std::strlen(r)) == 0; }))
            env.emplace_back(*e);
    env.push_back("HOME=" + home.toStdString());
    env.push_back("XDG_RUNTIME_DIR=" + home.toStdString() + "/run");
    env.push_back("DISPLAY=" + display);
    env.push_back("QT_QPA_PLATFORM=xcb");
    if (!busAddress.empty())
        env.push_back("DBUS_SESSION_BUS_ADDRESS=" + busAddress);
    return env;
}

int pidfdOpen(pid_t pid)
{
    return int(::syscall(SYS_pidfd_open, pid, 0));
}

bool waitExit(int pidfd, int ms)
{
    // A pidfd turns readable when its process ends, but this does not reap it: waitpid is still
    // needed. With ms 0 it only looks, with a negative ms it waits without limit.
    pollfd p{pidfd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
}

namespace {
// The fields of a stat line after the command's name (field 3 is the first).
QList<QByteArray> statFields(const QString &path, QByteArray *name = nullptr)
{
    QFile stat(path);
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray s = stat.readAll();
    // A command's name may itself hold spaces and brackets, so it runs from the first "(" to the
    // last ")": "12 (a) b) S 1" gives the name "a) b" and the fields "S", "1".
    const qsizetype open = s.indexOf('('), close = s.lastIndexOf(')');
    if (open < 0 || close < open)
        return {};
    if (name)
        *name = s.mid(open + 1, close - open - 1);
    return s.mid(close + 2).split(' ');
}

long ticksOf(const QList<QByteArray> &f)
{
    // Field n of the line is at index n - 3, hence 11 and 12 for user and system time.
    return f.size() > 13 ? f.at(11).toLong() + f.at(12).toLong() : -1; // fields 14, 15
}

// The number after `key` in a status file.
long statusValue(const QByteArray &status, const QByteArray &key)
{
    // Matching at the line's start keeps "voluntary_ctxt_switches:" from finding the nonvoluntary
    // line. "VmRSS:  5312 kB" gives 5312.
    for (const QByteArray &line : status.split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

long cpuTicks(pid_t pid)
{
    return ticksOf(statFields(QStringLiteral("/proc/%1/stat").arg(pid)));
}

double secondsPerTick()
{
    return 1.0 / double(::sysconf(_SC_CLK_TCK));
}

double cpuMsAllThreads(pid_t pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    const QStringList ids = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (ids.isEmpty())
        return -1;
    double ns = 0;
    // The first number in schedstat is the thread's time on a CPU in ns. Threads that have already
    // ended are not in the sum, unlike in cpuTicks.
    for (const QString &id : ids)
        ns += readAll(tasks.filePath(id + QStringLiteral("/schedstat"))).split(' ').value(0).toDouble();
    return ns / 1e6;
}

long rssKb(pid_t pid)
{
    const QByteArray status = readAll(QStringLiteral("/proc/%1/status").arg(pid));
    // A process that ended but is not yet reaped still has a status file without a VmRSS line,
    // which gives -1 as well.
    return status.isEmpty() ? -1 : statusValue(status, "VmRSS:");
}

std::vector<ThreadSample> threads(pid_t pid)
{
    std::vector<ThreadSample> out;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &id : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QByteArray name;
        const QList<QByteArray> f = statFields(tasks.filePath(id + QStringLiteral("/stat")), &name);
        const QByteArray status = readAll(tasks.filePath(id + QStringLiteral("/status")));
        if (f.isEmpty() || status.isEmpty())
            continue; // ended meanwhile
        out.push_back({pid_t(id.toInt()), name.toStdString(), ticksOf(f),
                       statusValue(status, "voluntary_ctxt_switches:"),
                       statusValue(status, "nonvoluntary_ctxt_switches:")});
    }
    return out;
}

const char *const kToldFd = "{told}";

std::string spawnTold(std::vector<std::string> argv, const std::string &log, pid_t *pid, int core)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return {};
    // The server must inherit the write end.
    const int wfd = ::fcntl(fds[1], F_DUPFD, 10);
    ::close(fds[1]);
    // F_DUPFD left the copy without close-on-exec and numbered it 10 or higher, clear of 0 to 2,
    // which spawn redirects. "--print-address={told}" becomes "--print-address=10" when 10 is
    // free.
    for (std::string &a : argv)
        if (const std::size_t at = a.find(kToldFd); at != std::string::npos)
            a.replace(at, std::strlen(kToldFd), std::to_string(wfd));
    *pid = spawn(argv, currentEnvironment(), log, core);
    ::close(wfd);
    std::string line;
    if (*pid > 0) {
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        // The 10 s count anew for each byte. As the parent's write end is closed by now, a server
        // that ends early makes read return 0 and stops the loop at once.
        while (::poll(&p, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            line += c;
    }
    ::close(fds[0]);
    return line;
}

SessionBus::~SessionBus()
{
    // The check matters: kill with pid -1 would signal every process the user may signal.
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
}

bool SessionBus::start(const std::string &log, int core)
{
    // m_pid can be set even when no address came, and the destructor then still ends that server.
    m_address = spawnTold({"/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile",
                           std::string("--print-address=") + kToldFd},
                          log, &m_pid, core);
    return !m_address.empty();
}

} // namespace cwbench
