// Where the data layer keeps its files: the XDG data and cache folders, private to the user, and
// what an earlier build left in its container folder moved there once, nothing lost.
#include "helper_dbtest.h"

#include "db/TQDBHelper.h"
#include "db/TQDatabaseQueue.h"
#include "db/TQLocalHiresDB.h"
#include "db/TQPlayListDB.h"
#include "db/TQRecentListDB.h"
#include "db/TQSearchHistoryDB.h"
#include "foundation/TQAppConfig.h"
#include "platform/ImageLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

namespace {

const QString kBundle = QStringLiteral(CW_BUNDLE_IDENTIFIER);

// What the user would find again: the queue, the library rows, the history and the searches.
QStringList readout()
{
    QStringList out;
    // Each line starts with the name of its kind, so equal titles in two tables stay apart. Parent
    // and child both build their lines here, which is why the test can compare them as plain text.
    for (const TQLocalMusicModelPtr &m : TQPlayListDB::GetAllPlayLists())
        out << QStringLiteral("queue %1 %2 %3").arg(m->title, m->artist).arg(m->musicId);
    for (const TQLocalMusicModelPtr &m : TQLocalHiresDB::GetAllLocalHires())
        out << QStringLiteral("library %1 %2 %3").arg(m->title, m->album, m->url);
    for (const TQLocalMusicModelPtr &m : TQRecentListDB::GetAllRecentPlayLists())
        out << QStringLiteral("history %1 %2").arg(m->title).arg(m->musicId);
    for (const QString &q : TQSearchHistoryDB::GetAllSearchHistory())
        out << QStringLiteral("search ") + q;
    return out;
}

// The permission bits in octal, 0600 giving "600". A failed stat gives "missing" instead, so an
// absent file shows up in the child's output as a line that matches no expected mode.
QString modeOf(const QString &path)
{
    struct stat st
    {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("missing");
    return QString::number(st.st_mode & 0777, 8);
}

// Makes the parent folders first, which dbtest::writeFile does not: the fixtures write to places
// such as .Music/42 that do not exist yet.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    dbtest::writeFile(path, bytes);
}

// Data and cache are kept apart from home so that a case can put them on another file system.
struct Folders
{
    QString home, data, cache;
};

// Runs the child with a HOME and XDG folders of its own and returns its output lines.
QStringList runChild(const Folders &f, QString *err)
{
    // dbtest::startChild would not do here, as it ties the XDG folders to the home.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), f.home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), f.home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), f.data);
    env.insert(QStringLiteral("XDG_CACHE_HOME"), f.cache);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), QStringLiteral("start")});
    // A child that hangs yields this one line and leaves err untouched; the line matches nothing
    // the tests look for, so it ends up in their failure message.
    if (!child.waitForFinished(60000))
        return {QStringLiteral("child did not finish")};
    *err = QString::fromUtf8(child.readAllStandardError());
    return QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Fills an earlier build's container: the database through the table operations, a slice and a
// cached image. Returns what the database reads back.
QStringList makeEarlierContainer(const QString &home)
{
    const QString old = home + QStringLiteral("/Library/Containers/") + kBundle;
    QDir().mkpath(old);
    const auto saved = TQDBHelper::shared()->queue();
    // The table operations take no path and go to the shared helper's queue, so that queue is
    // exchanged for one on the old file while the rows are written.
    TQDBHelper::shared()->setQueue(
        std::make_shared<TQDatabaseQueue>(old + QStringLiteral("/RUDid.sqlite"), &TQDBHelper::prepareDatabase));
    auto track = std::make_shared<TQLocalMusicModel>();
    track->url = QStringLiteral("file:///music/b.flac");
    track->title = QStringLiteral("Bee");
    track->album = QStringLiteral("Hive");
    // Two queue rows, one library row, one history row and one search make the five lines the test
    // expects back.
    TQPlayListDB::SavePlayName(QStringLiteral("One"), QStringLiteral("Ann"), 11, QString());
    TQPlayListDB::SavePlayName(QStringLiteral("Two"), QStringLiteral("Bob"), 12, QString());
    TQLocalHiresDB::SaveLocalHiresModel(track);
    TQRecentListDB::SaveRecentPlayName(QStringLiteral("Heard"), QStringLiteral("Cy"), 13, QString(),
                                       QStringLiteral("icon"), QByteArray(), 3);
    TQSearchHistoryDB::SaveSearchHistory(QStringLiteral("query"));
    const QStringList rows = readout();
    // The rows were read while the old file was still the shared one. From here on, operations in
    // the parent use its own database again and leave the container alone.
    TQDBHelper::shared()->setQueue(saved);
    // Short marker texts instead of real audio and image data: only the bytes are compared after
    // the move.
    writeFile(old + QStringLiteral("/.Music/42/0000.flac"), "fLaC slice");
    writeFile(old + QStringLiteral("/ImageCache/abc"), "png");
    return rows;
}

} // namespace

// Child: starts the data layer, stores a search, and reports where its files are and what it reads.
int dbtest::childMain(const QStringList &args)
{
    // An unknown argument ends the child with 2 instead of running the wrong job.
    if (args.value(0) != QLatin1String("start"))
        return 2;
    QTextStream out(stdout);
    const QString db = TQDBHelper::shared()->dbPath();
    // Read before the search below is saved, so a first start reports just what it found. "search
    // child" can therefore appear only from the second start on, which shows that the first one's
    // write was kept.
    const QStringList rows = readout();
    TQSearchHistoryDB::SaveSearchHistory(QStringLiteral("child"));
    out << "db " << db << '\n';
    out << "cache " << TQAppConfig::streamCachePath() << '\n';
    out << "images " << ImageLoader::diskCachePath() << '\n';
    // While the connection is open its log and index are there.
    for (const QString &f : {db, db + QStringLiteral("-wal"), db + QStringLiteral("-shm"), TQAppConfig::dataPath(),
                             TQAppConfig::cachePath()})
        out << "mode " << QFileInfo(f).fileName() << ' ' << modeOf(f) << '\n';
    for (const QString &row : rows)
        out << row << '\n';
    out.flush();
    return 0;
}

// Each case prepares a home in the parent, starts the child on it and judges by the child's lines
// and by the files left on disk. The child is needed because the folders come from the environment
// of the process.
class TestDataFolders : public QObject
{
    Q_OBJECT

private slots:
    void firstStartMakesPrivateFilesInTheXdgFolders()
    {
        const QString home = dbtest::makeHome(QStringLiteral("fresh"));
        // makeHome has already created a data folder here; without it the child has to make its
        // own.
        QDir(home + "/.local").removeRecursively();
        const Folders f{home, home + "/data", home + "/cache"};
        QString err;
        const QStringList lines = runChild(f, &err);
        const QString data = f.data + "/" + kBundle;
        QVERIFY2(lines.contains("db " + data + "/RUDid.sqlite"), qPrintable(lines.join('\n') + err));
        QVERIFY(lines.contains("cache " + f.cache + "/" + kBundle + "/.Music"));
        QVERIFY(lines.contains("images " + f.cache + "/" + kBundle + "/ImageCache"));
        for (const char *m : {"mode RUDid.sqlite 600", "mode RUDid.sqlite-wal 600", "mode RUDid.sqlite-shm 600"})
            QVERIFY2(lines.contains(m), qPrintable(lines.join('\n')));
        // Both folders end in the bundle name, so the child prints the same line for each, and the
        // count after this check tells two private folders from one.
        QVERIFY2(lines.contains("mode " + kBundle + " 700"), qPrintable(lines.join('\n')));
        QCOMPARE(lines.filter("mode " + kBundle + " 700").size(), 2); // data and cache folders
        // With no earlier container to move, a start must not create that place either.
        QVERIFY(!QFileInfo::exists(home + "/Library"));
    }

    void earlierContainerIsMovedOnce_data()
    {
        QTest::addColumn<QString>("where"); // "home", "other file system", "cannot be made"
        QTest::newRow("same file system") << "home";
        QTest::newRow("another file system") << "other file system";
        QTest::newRow("data folder cannot be made") << "cannot be made";
    }

    void earlierContainerIsMovedOnce()
    {
        QFETCH(QString, where);
        // The row's text picks the setup and also names the home: "other file system" gives
        // earlier-other-file-system, so the rows do not share files.
        const QString home = dbtest::makeHome(QStringLiteral("earlier-") + QString(where).replace(' ', '-'));
        // Removes the data folder makeHome created, so the move meets no target that is already
        // there, and a plain file can take the place of .local/share in the last row.
        QDir(home + "/.local").removeRecursively();
        Folders f{home, home + "/.local/share", home + "/.cache"};
        std::unique_ptr<QTemporaryDir> elsewhere;
        if (where == "other file system") {
            struct stat a
            {
            }, b{};
            // A rename cannot cross file systems, so this row needs two different device numbers.
            // With equal ones it would only repeat the first row, hence the skip.
            if (::stat("/dev/shm", &b) != 0 || ::stat(QFile::encodeName(home).constData(), &a) != 0
                || a.st_dev == b.st_dev)
                QSKIP("no second file system (/dev/shm) beside the test home");
            // The folder is deleted with this pointer, which lives to the end of the test because
            // the second start needs the moved files too.
            elsewhere = std::make_unique<QTemporaryDir>("/dev/shm/cw-xdg-XXXXXX");
            QVERIFY(elsewhere->isValid());
            f.data = elsewhere->path() + "/share";
            f.cache = elsewhere->path() + "/cache";
        } else if (where == "cannot be made") {
            // No folder can be created below a regular file, not even by the superuser, so this
            // blocks the move where read-only permissions might not.
            writeFile(f.data, "a file where the data folder would go");
        }
        const QStringList stored = makeEarlierContainer(home);
        QVERIFY(stored.size() == 5);
        const QString old = home + "/Library/Containers/" + kBundle;
        // Taken before the child runs, to show later that a failed move left the database
        // unchanged byte for byte.
        const QByteArray oldDb = dbtest::readFile(old + "/RUDid.sqlite");

        QString err;
        QStringList lines = runChild(f, &err);
        if (where == "cannot be made") {
            // Nothing is lost: the old folder stays as it was, and the log says why.
            QVERIFY2(err.contains("could not move RUDid.sqlite from " + old), qPrintable(err));
            QCOMPARE(dbtest::readFile(old + "/RUDid.sqlite"), oldDb);
            QVERIFY(QFileInfo::exists(old + "/.Music/42/0000.flac"));
            return;
        }
        const QString data = f.data + "/" + kBundle;
        const QString cache = f.cache + "/" + kBundle;
        QVERIFY2(lines.contains("db " + data + "/RUDid.sqlite"), qPrintable(lines.join('\n') + err));
        for (const QString &row : stored)
            QVERIFY2(lines.contains(row), qPrintable(row + " missing from\n" + lines.join('\n') + err));
        // The old folder has to be gone as a whole, not just emptied of the files checked here.
        QVERIFY(!QFileInfo::exists(old));
        QCOMPARE(dbtest::readFile(cache + "/.Music/42/0000.flac"), QByteArray("fLaC slice"));
        QCOMPARE(dbtest::readFile(cache + "/ImageCache/abc"), QByteArray("png"));
        // No half-finished move may remain under its temporary name. The Hidden flag matters
        // because an entry such as .Music keeps its leading dot, and a listing without the flag
        // would pass over it.
        QVERIFY(QDir(data).entryList({"*.moving"}, QDir::AllEntries | QDir::Hidden).isEmpty());
        QVERIFY(QDir(cache).entryList({"*.moving"}, QDir::AllEntries | QDir::Hidden).isEmpty());

        // The next start finds it all in its new place, with what the first one stored.
        lines = runChild(f, &err);
        for (const QString &row : stored + QStringList{"search child"})
            QVERIFY2(lines.contains(row), qPrintable(row + " missing from\n" + lines.join('\n') + err));
        // With the container gone there is nothing left to move, so the second start has to stay
        // silent about it.
        QVERIFY2(!err.contains("TQAppConfig"), qPrintable(err));
    }
};

CW_DB_TEST_MAIN(TestDataFolders)
#include "tst_datafolders.moc"
