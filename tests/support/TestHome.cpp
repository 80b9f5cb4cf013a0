#include "TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <thread>

namespace cwtest {

namespace {
QtMessageHandler testLog = nullptr;
std::atomic<bool> logClosing{false};
std::atomic<int> linesInFlight{0};

// Counts the lines on their way into the test log, so the log closes only once none is. The test
// log names the running test function, which the main thread changes between functions without
// a lock: a worker's line written there just then read a freed name and crashed the test. Those
// lines go straight to standard error instead.
void guardedHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    linesInFlight.fetch_add(1);
    const QCoreApplication *app = QCoreApplication::instance();
    const bool mainThread = app && QThread::currentThread() == app->thread();
    if (mainThread && !logClosing.load() && testLog) {
        testLog(type, context, message);
    } else {
        const QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit();
        std::fprintf(stderr, "%s\n", line.constData());
    }
    linesInFlight.fetch_sub(1);
}

QTemporaryDir *homeDir()
{
    // Lives for the whole process; removed at exit.
    static QTemporaryDir *dir = new QTemporaryDir(QDir::tempPath() + "/cwtest-home-XXXXXX");
    return dir;
}
} // namespace

QString prepareTestHome()
{
    const QString home = homeDir()->path();
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
    qputenv("XDG_CACHE_HOME", (home + "/.cache").toUtf8());
    QDir().mkpath(home + "/.config");
    std::atexit([] { delete homeDir(); });
    return home;
}

QString testHome() { return homeDir()->path(); }

int runTests(QObject *testObject, int argc, char **argv)
{
    QTest::qInit(testObject, argc, argv);
    testLog = qInstallMessageHandler(guardedHandler);
    const int failed = QTest::qRun();
    logClosing.store(true);
    while (linesInFlight.load() > 0)
        std::this_thread::yield(); // a line already in the log finishes in microseconds
    QTest::qCleanup();
    return failed;
}

} // namespace cwtest
