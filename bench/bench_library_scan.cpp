// Library scan: our sync of 5,000 generated files against MPD's database update of the same
// folder, in turns over several rounds (medians), files per second for both, and how long the
// main thread was held up during ours.
#include "BenchReport.h"
#include "TestHome.h"
#include "helper_AudioFixtures.h"

#include "db/TQLocalHiresDB.h"
#include "foundation/TQAppConfig.h"
#include "library/TQLocalHiresManager.h"
#include "library/TQLocalHiresView.h"
#include "library/TQLocalSingleView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kFiles = 5000;
constexpr int kPerFolder = 50;

// Fifty different files (FLAC, MP3 and DSF, ten albums), copied to 5,000 names in 100 folders.
bool writeLibrary(const QString &root, QString *error)
{
    QTemporaryDir templates;
    QStringList sources;
    for (int i = 0; i < 50; ++i) {
        const QString album = QStringLiteral("Album %1").arg(i % 10);
        const QString artist = QStringLiteral("Artist %1").arg(i % 7);
        const QString title = QStringLiteral("Song %1").arg(i);
        const QString n = QString::number(i / 10 + 1);
        QString path;
        bool ok = false;
        if (i % 5 == 4) {
            path = templates.path() + QStringLiteral("/t%1.dsf").arg(i);
            ok = fixtures::writeDsf(path, 0.5, {{"TIT2", title}, {"TPE1", artist}, {"TALB", album}, {"TRCK", n}});
        } else {
            fixtures::Spec s;
            const bool mp3 = i % 5 == 3;
            s.codec = mp3 ? QStringLiteral("libmp3lame") : QStringLiteral("flac");
            s.frames = 44100 / 2;
            s.signal = fixtures::sweep(s.frames, 44100);
            s.tags = {{"title", title}, {"artist", artist}, {"album", album}, {"track", n}};
            if (i % 2 == 0 && !mp3)
                s.cover = fixtures::pngCover();
            path = templates.path() + QStringLiteral("/t%1.%2").arg(i).arg(mp3 ? "mp3" : "flac");
            ok = fixtures::writeAudio(path, s, error);
        }
        if (!ok)
            return false;
        sources << path;
    }
    for (int i = 0; i < kFiles; ++i) {
        const QString folder = root + QStringLiteral("/folder%1").arg(i / kPerFolder, 3, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        const QString &src = sources.at(i % sources.size());
        if (!QFile::copy(src, folder + QStringLiteral("/%1.%2").arg(i).arg(src.section('.', -1))))
            return false;
    }
    return true;
}

struct OurRun
{
    double seconds = 0;
    qint64 stored = 0;
    qint64 worstGapMs = 0;
    int reads = 0;
};

// The sync through the local music page, as the user starts it; a 5 ms timer on the main
// thread measures how long the thread was held up between two of its ticks.
OurRun runOurs(const QString &root, const QString &shot)
{
    OurRun r;
    TQLocalHiresDB::DeleteAllLocalHires();
    TQLocalHiresView page;
    page.resize(1200, 800);
    page.show();
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        r.worstGapMs = std::max(r.worstGapMs, sinceTick.elapsed() - 5);
        sinceTick.restart();
    });
    // The main thread sleeps in its event loop as it does in the program. (processEvents with a
    // time limit drops WaitForMoreEvents and spins, taking a core from the scan.)
    QEventLoop loop;
    QElapsedTimer t;
    t.start();
    sinceTick.start();
    ticker.start();
    TQLocalHiresManager::Sycn({QUrl::fromLocalFile(root)}, [&] { page.reloadHires(); }, [&] { loop.quit(); });
    loop.exec();
    r.seconds = t.nsecsElapsed() / 1e9;
    // The page's last read after the end.
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();
    ticker.stop();
    r.stored = TQLocalHiresDB::GetAllLocalHires().size();
    r.reads = page.readCount();
    if (!shot.isEmpty()) {
        // The page as it stands after the scan, one picture per tab.
        const char *names[] = {"albums", "artists", "songs"};
        for (int tab = 0; tab < 3; ++tab) {
            page.optionalView()->clickOptionalIndex(tab);
            if (tab == 2)
                page.localSingleView()->viewDidAppear();
            QCoreApplication::processEvents();
            page.grab().save(QString(shot).replace(QStringLiteral(".png"), QStringLiteral("-%1.png").arg(names[tab])));
        }
    }
    return r;
}

int freePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// One MPD command on the protocol connection; the reply lines up to "OK" (empty on ACK).
QStringList mpdCommand(QTcpSocket &sock, const QByteArray &command)
{
    sock.write(command + '\n');
    QStringList lines;
    QByteArray pending;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000) {
        if (!sock.canReadLine() && !sock.waitForReadyRead(1000))
            continue;
        while (sock.canReadLine()) {
            const QString line = QString::fromUtf8(sock.readLine()).trimmed();
            if (line == QLatin1String("OK"))
                return lines;
            if (line.startsWith(QLatin1String("ACK")))
                return {};
            lines << line;
        }
    }
    return {};
}

struct MpdRun
{
    bool ran = false;
    double seconds = 0;
    qint64 songs = 0;
    QString why;
};

// MPD on loopback with its own configuration, database and log in a temporary folder; the
// generated folder moves into its (empty, already scanned) music folder, then "update".
MpdRun runMpd(const QString &generated)
{
    MpdRun r;
    const QString mpd = QStandardPaths::findExecutable(QStringLiteral("mpd"));
    if (mpd.isEmpty()) {
        r.why = QStringLiteral("mpd not installed (scripts/setup installs it)");
        return r;
    }
    QTemporaryDir home;
    const QString music = home.path() + QStringLiteral("/music");
    QDir().mkpath(music);
    const int port = freePort();
    const QString conf = home.path() + QStringLiteral("/mpd.conf");
    QFile f(conf);
    if (!f.open(QIODevice::WriteOnly)) {
        r.why = QStringLiteral("cannot write the configuration");
        return r;
    }
    f.write(QStringLiteral("music_directory \"%1\"\n"
                           "db_file \"%2/db\"\n"
                           "log_file \"%2/log\"\n"
                           "pid_file \"%2/pid\"\n"
                           "state_file \"%2/state\"\n"
                           "bind_to_address \"127.0.0.1\"\n"
                           "port \"%3\"\n"
                           "auto_update \"no\"\n"
                           "zeroconf_enabled \"no\"\n"
                           "audio_output {\n type \"null\"\n name \"none\"\n}\n")
                .arg(music, home.path())
                .arg(port)
                .toUtf8());
    f.close();
    QProcess proc;
    proc.setProcessChannelMode(QProcess::MergedChannels);
    proc.start(mpd, {QStringLiteral("--no-daemon"), conf});
    if (!proc.waitForStarted(10000)) {
        r.why = QStringLiteral("mpd did not start");
        return r;
    }
    QTcpSocket sock;
    QElapsedTimer up;
    up.start();
    while (up.elapsed() < 20000) {
        sock.connectToHost(QHostAddress::LocalHost, quint16(port));
        if (sock.waitForConnected(500) && sock.waitForReadyRead(2000) && sock.readLine().startsWith("OK MPD"))
            break;
        sock.abort();
        QThread::msleep(100);   // mpd is still starting; it has no signal we could wait on
    }
    const auto stop = [&] {
        sock.abort();
        proc.terminate();
        if (!proc.waitForFinished(10000))
            proc.kill();
        proc.waitForFinished(5000);
    };
    if (sock.state() != QAbstractSocket::ConnectedState) {
        r.why = QStringLiteral("no connection to mpd: ") + QString::fromUtf8(proc.readAll());
        stop();
        return r;
    }
    const auto updating = [&] {
        for (const QString &l : mpdCommand(sock, "status"))
            if (l.startsWith(QLatin1String("updating_db")))
                return true;
        return false;
    };
    while (updating())   // its own first scan of the empty folder
        QThread::msleep(20);
    const QString target = music + QStringLiteral("/library");
    if (!QDir().rename(generated, target)) {
        r.why = QStringLiteral("cannot move the library into mpd's folder");
        stop();
        return r;
    }
    QElapsedTimer t;
    t.start();
    mpdCommand(sock, "update");
    while (updating())
        QThread::msleep(5);   // the protocol's idle command would do; polling keeps it simple and cheap
    r.seconds = t.nsecsElapsed() / 1e9;
    for (const QString &l : mpdCommand(sock, "stats"))
        if (l.startsWith(QLatin1String("songs:")))
            r.songs = l.section(':', 1).trimmed().toLongLong();
    r.ran = true;
    stop();
    QDir().rename(target, generated);
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    cwtest::prepareTestHome();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TQApplication app(argc, argv);
    QDir().mkpath(TQAppConfig::dataPath());
    // The scan logs every file; keep the measurement's output to the figures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &msg) {
        if (type >= QtWarningMsg)
            fprintf(stderr, "%s\n", qPrintable(msg));
    });

    QTemporaryDir work;
    const QString root = work.path() + QStringLiteral("/generated");
    QString error;
    QElapsedTimer gen;
    gen.start();
    if (!writeLibrary(root, &error)) {
        fprintf(stderr, "could not write the library: %s\n", qPrintable(error));
        return 1;
    }
    printf("library: %d files written in %.1f s\n", kFiles, gen.elapsed() / 1000.0);
    fflush(stdout);

    // The tag reader prints every tag; the figures go to stderr so stdout can be dropped.
    // --shot out.png: pictures of the page after the scan (out-albums.png, ...).
    const int shotAt = QCoreApplication::arguments().indexOf(QStringLiteral("--shot"));
    const QString shot = shotAt > 0 ? QCoreApplication::arguments().value(shotAt + 1) : QString();
    // The sides in turn, the one that goes first changing every round; the first round (a cold
    // page cache for the files) is not counted.
    constexpr int kRounds = 3;
    std::vector<OurRun> oursRuns;
    std::vector<MpdRun> theirsRuns;
    const cwbench::Paired runs = cwbench::alternate(
        kRounds,
        [&] {
            oursRuns.push_back(runOurs(root, oursRuns.empty() ? shot : QString()));
            return oursRuns.back().seconds;
        },
        [&] {
            theirsRuns.push_back(runMpd(root));
            return theirsRuns.back().ran ? theirsRuns.back().seconds : -1;
        });
    qint64 worstGapMs = 0;
    bool allStored = true;
    for (const OurRun &r : oursRuns) {
        fprintf(stderr, "ours: %lld files stored in %.2f s, %.0f files/s; main thread held up at most %lld ms; "
                        "%d page reads\n",
                static_cast<long long>(r.stored), r.seconds, kFiles / r.seconds, static_cast<long long>(r.worstGapMs),
                r.reads);
        worstGapMs = std::max(worstGapMs, r.worstGapMs);
        allStored = allStored && r.stored == kFiles;
    }
    const bool theyRan = std::all_of(theirsRuns.begin(), theirsRuns.end(), [](const MpdRun &r) { return r.ran; });
    for (const MpdRun &r : theirsRuns) {
        if (r.ran)
            fprintf(stderr, "mpd:  %lld songs in %.2f s, %.0f files/s\n", static_cast<long long>(r.songs), r.seconds,
                    kFiles / r.seconds);
        else
            fprintf(stderr, "mpd:  not run (%s)\n", qPrintable(r.why));
    }
    const double ours = kFiles / runs.oursMedian();
    if (theyRan) {
        const double theirs = kFiles / runs.referenceMedian();
        fprintf(stderr, "medians of %zu rounds: ours %.0f files/s, mpd %.0f files/s, ours / mpd %.2fx\n", runs.ours.size(),
                ours, theirs, 1.0 / runs.ratioMedian());
        cwbench::rowAtLeast(QStringLiteral("library scan of %1 files, ours vs MPD's update (medians of %2)")
                                .arg(kFiles)
                                .arg(runs.ours.size()),
                            ours, theirs, QStringLiteral("files/s"), 0);
    } else {
        cwbench::row(QStringLiteral("library scan of %1 files").arg(kFiles), QStringLiteral("MPD's rate"),
                     QStringLiteral("%1 files/s (MPD not run)").arg(ours, 0, 'f', 0), cwbench::Aim::None);
    }
    cwbench::rowBelow(QStringLiteral("main thread held up during the scan (worst of %1)").arg(oursRuns.size()),
                      double(worstGapMs), 50, QStringLiteral("ms"), 0);
    // The exit status carries every aim: all rows stored, the main thread free, MPD's rate.
    const bool rateMet = !theyRan || runs.oursMedian() <= runs.referenceMedian();
    if (!allStored)
        fprintf(stderr, "aim missed: not every run stored all %d files\n", kFiles);
    if (!rateMet)
        fprintf(stderr, "aim missed: slower than MPD\n");
    const bool ok = allStored && worstGapMs <= 50 && rateMet;
    return ok ? 0 : 2;
}
