#pragma once
// Shared by the database tests: a main that can also run as a child process of the test
// itself (for crashes and unusable files), and small fixtures.
#include "DbLogCounter.h"
#include "TestHome.h"

#include <QApplication>
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace dbtest {

// Each test executable defines what it does when started as its own child.
int childMain(const QStringList &args);

// Starts this executable (or `program`, a copy of it) as a child with `args` after "--child",
// HOME and the XDG folders set to `home` and the usual places under it.
void startChild(QProcess &process, const QStringList &args, const QString &home, const QString &program = {});

// A fresh home folder with the application's data folder in it.
QString makeHome(const QString &name);
// The database file of that home.
QString dbPathIn(const QString &home);

QByteArray readFile(const QString &path);

using cwtest::DbLogCounter;
void writeFile(const QString &path, const QByteArray &bytes);

} // namespace dbtest

// CW_TEST_MAIN, plus the child mode.
#define CW_DB_TEST_MAIN(TestObject)                           \
    int main(int argc, char *argv[])                          \
    {                                                         \
        if (argc > 1 && QByteArray(argv[1]) == "--child") {   \
            QCoreApplication app(argc, argv);                 \
            return dbtest::childMain(app.arguments().mid(2)); \
        }                                                     \
        cwtest::prepareTestHome();                            \
        TQApplication app(argc, argv);                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);              \
        TestObject tc;                                        \
        QTEST_SET_MAIN_SOURCE_PATH                            \
        return cwtest::runTests(&tc, argc, argv);             \
    }
