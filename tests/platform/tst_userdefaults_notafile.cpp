// The preferences file's path names something that is no regular file: the store leaves it as it
// is, says so, and keeps the settings for the run. The store opens its file once per process, so
// each case starts this program again as the player would start, in a home of its own.
#include "TestHome.h"

#include "platform/NSUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kChildArgument[] = "--as-player";

int mode(const QString &path)
{
    struct stat st
    {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// The player's side: opens the store, writes a setting and reads it back. Prints what it saw.
int runAsPlayer(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    NSUserDefaults *defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObject(0.25, QStringLiteral("PlayerVolumn"));
    const bool written = defaults->synchronize();
    std::printf("written=%d volume=%s path=%s\n", int(written),
                qPrintable(defaults->objectForKey(QStringLiteral("PlayerVolumn")).toString()),
                qPrintable(defaults->filePath()));
    return 0;
}

} // namespace

class UserDefaultsNotAFileTest : public QObject
{
    Q_OBJECT
private slots:
    void notAFileIsLeftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a link to a folder") << "link";
        QTest::newRow("a FIFO") << "fifo";
    }
    void notAFileIsLeftAlone()
    {
        QFETCH(QString, kind);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString config = home.filePath(QStringLiteral("config"));
        QVERIFY(QDir().mkpath(config));
        const QString path = config + QStringLiteral("/" CW_BUNDLE_IDENTIFIER ".json");
        const QString folder = home.filePath(QStringLiteral("folder"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/inside")));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                  | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        const QByteArray native = QFile::encodeName(path);
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(path));
            QVERIFY(QFile::setPermissions(path, QFile::permissions(folder)));
        } else if (kind == QLatin1String("link")) {
            QCOMPARE(::symlink(QFile::encodeName(folder).constData(), native.constData()), 0);
        } else {
            QCOMPARE(::mkfifo(native.constData(), 0644), 0);
        }
        const QString watched = kind == QLatin1String("link") ? folder : path;
        const int before = mode(watched);

        QProcess player;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        player.setProcessEnvironment(env);
        player.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kChildArgument)});
        QVERIFY(player.waitForStarted());
        const bool ended = player.waitForFinished(20000);
        if (!ended) {
            player.kill();
            player.waitForFinished();
        }
        QVERIFY2(ended, "the store did not open");
        const QByteArray out = player.readAllStandardOutput();
        const QByteArray log = player.readAllStandardError();
        QCOMPARE(player.exitCode(), 0);

        // Left as it was, a setting kept for the run, the failure to write reported and logged.
        qInfo("%s: mode %o before the store opened, %o after", QTest::currentDataTag(), before, mode(watched));
        QCOMPARE(mode(watched), before);
        QVERIFY(QFileInfo(folder + QStringLiteral("/inside")).isDir());
        QVERIFY2(out.contains("written=0 volume=0.25 path=" + native), out.constData());
        QVERIFY2(log.contains("NSUserDefaults") && log.contains(native), log.constData());
    }
};

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], kChildArgument) == 0)
        return runAsPlayer(argc, argv);
    cwtest::prepareTestHome();
    TQApplication app(argc, argv);
    UserDefaultsNotAFileTest tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return cwtest::runTests(&tc, argc, argv);
}

#include "tst_userdefaults_notafile.moc"
