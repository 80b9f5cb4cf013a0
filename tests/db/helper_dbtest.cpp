/*
 * Gives the database tests a throwaway home folder, the database path inside it, and a way to
 * start a test program as a child whose HOME is that folder. makeHome, dbPathIn and startChild
 * belong together: they all place the data folder at .local/share below the home, so the child
 * opens the file the parent prepared.
 */
#include "helper_dbtest.h"

#include "db/TQDBHelper.h"
#include "foundation/TQAppConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

namespace dbtest {

void startChild(QProcess &process, const QStringList &args, const QString &home, const QString &program)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    process.setProcessEnvironment(env);
    process.setProgram(program.isEmpty() ? QCoreApplication::applicationFilePath() : program);
    process.setArguments(QStringList{QStringLiteral("--child")} + args);
    process.start();
}

QString makeHome(const QString &name)
{
    const QString home = cwtest::testHome() + QStringLiteral("/homes/") + name;
    // Clears what an earlier run left under this name, so no old database is picked up.
    QDir(home).removeRecursively();
    QDir().mkpath(QFileInfo(dbPathIn(home)).path());
    return home;
}

QString dbPathIn(const QString &home)
{
    return home + QStringLiteral("/.local/share/") + TQAppConfig::bundleIdentifier() + QStringLiteral("/RUDid.sqlite");
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // Empty for a file that cannot be opened as well as for an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

} // namespace dbtest
