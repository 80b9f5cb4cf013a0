#pragma once
// Every test process runs in a fresh HOME so the real settings file and data folder
// are exercised without touching the developer's own.
#include "platform/TQApplication.h"

#include <QApplication>
#include <QString>
#include <QTest>

namespace cwtest {

// Creates a fresh temporary HOME (and XDG folders under it) and points the process at it.
// Call before any QCoreApplication is constructed; returns the folder.
QString prepareTestHome();

// The temporary HOME of this process.
QString testHome();

// The exit code of a test run that skipped something and failed nothing (SKIP_RETURN_CODE).
constexpr int kSkipExitCode = 77;

// Runs the test object like QTest::qExec. Worker threads may still log while the test log
// closes (a download finishing after the last test): their lines then go to stderr, never
// into a log being torn down. A run that failed nothing but skipped something returns
// kSkipExitCode.
int runTests(QObject *testObject, int argc, char **argv);

} // namespace cwtest

// Like QTEST_MAIN, with a temporary HOME set up before the application exists, and the
// application object made as the program makes it.
#define CW_TEST_MAIN(TestObject)                  \
    int main(int argc, char *argv[])              \
    {                                             \
        cwtest::prepareTestHome();                \
        TQApplication app(argc, argv);            \
        app.setAttribute(Qt::AA_Use96Dpi, true);  \
        TestObject tc;                            \
        QTEST_SET_MAIN_SOURCE_PATH                \
        return cwtest::runTests(&tc, argc, argv); \
    }
