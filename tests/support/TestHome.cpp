#include "TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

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

QString testHome()
{
    return homeDir()->path();
}

// Qt Test's exit status counts failures only, so a run that skipped (no sound server, say) would
// pass. Run without logging options of its own (as ctest runs it), the test also writes its
// totals to a file; a run that failed nothing and skipped something ends with the skip code,
// which ctest reports as skipped (SKIP_RETURN_CODE, cw_tests).
int runTests(QObject *testObject, int argc, char **argv)
{
    static const char *const logOptions[] = {"-o",        "-txt", "-xml",      "-lightxml",
                                             "-junitxml", "-csv", "-teamcity", "-tap"};
    bool ownLog = false;
    for (int i = 1; i < argc; ++i)
        for (const char *o : logOptions)
            ownLog = ownLog || qstrcmp(argv[i], o) == 0;
    const QString totalsFile = (testHome().isEmpty() ? QDir::tempPath() : testHome())
                               + QStringLiteral("/qtest-totals-%1.txt").arg(QCoreApplication::applicationPid());
    const QByteArray totalsLogger = QFile::encodeName(totalsFile) + ",txt";
    std::vector<char *> args(argv, argv + argc);
    if (!ownLog) {
        for (const char *a : {"-o", "-,txt", "-o"})
            args.push_back(const_cast<char *>(a));
        args.push_back(const_cast<char *>(totalsLogger.constData()));
    }
    args.push_back(nullptr);

    QTest::qInit(testObject, int(args.size()) - 1, args.data());
    testLog = qInstallMessageHandler(guardedHandler);
    const int failed = QTest::qRun();
    logClosing.store(true);
    while (linesInFlight.load() > 0)
        std::this_thread::yield(); // a line already in the log finishes in microseconds
    QTest::qCleanup();
    if (ownLog)
        return failed;

    int skipped = 0;
    QFile totals(totalsFile);
    if (totals.open(QIODevice::ReadOnly)) {
        const QByteArray text = totals.readAll();
        const int at = text.lastIndexOf("Totals: ");
        int passed = 0, failedToo = 0;
        if (at >= 0)
            std::sscanf(text.constData() + at, "Totals: %d passed, %d failed, %d skipped", &passed, &failedToo,
                        &skipped);
        totals.close();
        totals.remove();
    }
    if (failed == 0 && skipped > 0) {
        std::fprintf(stderr, "%d skipped: reported as a skipped test (exit code %d)\n", skipped, kSkipExitCode);
        return kSkipExitCode;
    }
    // A failure count equal to the skip code must not read as a skip.
    return failed == kSkipExitCode ? failed + 1 : failed;
}

} // namespace cwtest
