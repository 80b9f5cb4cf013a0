#pragma once
// Programs a benchmark starts and watches from outside: spawned with an environment of their own
// (on a core of their own when asked), and read from /proc.
#include <QString>

#include <string>
#include <sys/types.h>
#include <vector>

namespace cwbench {

// Spawns argv with the given environment, its output appended to `log` and its input from
// /dev/null. With `core` >= 0 it and everything it starts run on that core alone. With `input`
// set its standard input is a pipe instead, whose write end `input` receives (closed on exec).
pid_t spawn(const std::vector<std::string> &argv, const std::vector<std::string> &env, const std::string &log,
            int core = -1, int *input = nullptr);
// This process's environment.
std::vector<std::string> currentEnvironment();

// A HOME for one launch of the player: a private runtime folder and settings that point it at
// the service at `serviceBase` ("http://127.0.0.1:<port>/"), written to disk at once (the
// launch's first write to disk would otherwise wait for them too).
void makeHome(const QString &home, const QString &serviceBase);
// This process's environment with the display, the session bus and a HOME of the launch's own.
std::vector<std::string> launchEnvironment(const QString &home, const std::string &display,
                                           const std::string &busAddress);

int pidfdOpen(pid_t pid);
// Waits up to `ms` for the process behind `pidfd` to end; answers whether it did.
bool waitExit(int pidfd, int ms);

// CPU time (user + system) of a process in clock ticks, from /proc; -1 once it is gone.
long cpuTicks(pid_t pid);
double secondsPerTick();
// CPU time of all threads of a process in ms, at nanosecond resolution (from each thread's
// scheduler statistics); -1 once it is gone.
double cpuMsAllThreads(pid_t pid);
// Resident memory of a process in kB, from /proc; -1 once it is gone.
long rssKb(pid_t pid);

// One thread of a process as /proc shows it.
struct ThreadSample
{
    pid_t tid = 0;
    std::string name;     // its comm
    long ticks = 0;       // user + system
    long voluntary = 0;   // context switches: it waited (a wake-up each)
    long involuntary = 0; // it was preempted
};
std::vector<ThreadSample> threads(pid_t pid);

// In an argument list, stands for the descriptor a server is told to write its first line to.
extern const char *const kToldFd;
// Spawns a server that writes a line once it is ready (its display number, its address) to the
// descriptor given in place of kToldFd; that line, empty when none came within 10 s.
std::string spawnTold(std::vector<std::string> argv, const std::string &log, pid_t *pid, int core = -1);

// A session bus of its own, as a desktop session has: without one, every launch's first use of
// the bus (Qt's accessibility bridge) would start the X11 autolaunch of one, which no desktop does.
class SessionBus
{
public:
    ~SessionBus();
    bool start(const std::string &log, int core = -1);
    const std::string &address() const { return m_address; }

private:
    pid_t m_pid = -1;
    std::string m_address;
};

} // namespace cwbench
