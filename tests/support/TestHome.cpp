#include "TestHome.h"

#include <QDir>
#include <QTemporaryDir>

namespace cwtest {

namespace {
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

} // namespace cwtest
