// Ending the program while a local file it was asked to play cannot be opened. The program runs as
// it does for a user, through its own main function in a process of its own; this test holds a
// lease on the first queued file, so that every open of it waits until the test lets go (as on
// a mount that does not answer), while looking at the file's size and kind answers at once.
#include "TestHome.h"
#include "helper_AudioFixtures.h"

#include "app/AppDelegate.h"
#include "foundation/TQUserManager.h"
#include "library/TQLocalHiresManager.h"
#include "platform/NSApplicationMain.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioQueue.h"
#include "player/TQPlayListInstance.h"
#include "window/TQMainWindowController.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

namespace {

const char kProgramMode[] = "--as-the-program";
// The program then holds its ending until it is told to go on, as a long last write would.
const char kHoldEnding[] = "--hold-ending";

// What the program tells the test, a line at a time, told apart from what it logs.
const QByteArray kSaid = QByteArrayLiteral("said: ");
void say(const QByteArray &line)
{
    std::fputs((kSaid + line + '\n').constData(), stdout);
    std::fflush(stdout);
}

// The program's own delegate, which also plays the files it was given once its window is up,
// says so, and takes orders on its standard input as a user would give them.
class PlayingDelegate : public AppDelegate
{
public:
    PlayingDelegate(QStringList files, bool holdEnding) : m_files(std::move(files)), m_holdEnding(holdEnding) {}

    void applicationDidFinishLaunching() override
    {
        AppDelegate::applicationDidFinishLaunching();
        // What the last run left: its queue and its volume.
        say("window " + QByteArray::number(TQPlayListInstance::sharedInstance()->songsArr().size()) + ' '
            + QByteArray::number(TQUserManager::shared()->getVolumn()));
        m_orders = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(m_orders.get(), &QSocketNotifier::activated, [this] {
            if (!readOrders())
                m_orders->setEnabled(false);
            for (QByteArray order; !(order = nextOrder()).isNull();)
                obey(order);
        });
        QList<TQLocalMusicModelPtr> queue;
        for (const QString &file : std::as_const(m_files)) {
            auto entry = std::make_shared<TQLocalMusicModel>();
            entry->url = TQLocalHiresManager::urlText(file);
            entry->title = QFileInfo(file).baseName();
            queue.append(entry);
        }
        if (!queue.isEmpty())
            TQPlayListInstance::sharedInstance()->addSongs(queue, 0, true);
    }

    void applicationWillTerminate() override
    {
        say("ending");
        if (m_holdEnding) {
            QByteArray order;
            while ((order = nextOrder()) != "go" && (!order.isNull() || readOrders())) {
            }
        }
        AppDelegate::applicationWillTerminate();
    }

private:
    // False once the test has closed its end.
    bool readOrders()
    {
        char chunk[256];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof(chunk));
        if (got <= 0)
            return false;
        m_input.append(chunk, got);
        return true;
    }
    // The next whole order read, or null.
    QByteArray nextOrder()
    {
        const qsizetype end = m_input.indexOf('\n');
        if (end < 0)
            return {};
        const QByteArray order = m_input.left(end);
        m_input.remove(0, end + 1);
        return order;
    }
    void obey(const QByteArray &order)
    {
        if (order.startsWith("volume ")) {
            TQUserManager::shared()->saveVolumn(order.mid(7).toFloat());
            say("volume set");
        } else if (order == "close") {
            mainWindowController->window()->close();
        }
    }

    QStringList m_files;
    bool m_holdEnding;
    std::unique_ptr<QSocketNotifier> m_orders;
    QByteArray m_input;
};

int runAsTheProgram(int argc, char *argv[])
{
    QStringList files;
    bool holdEnding = false;
    for (int i = 2; i < argc; ++i) {
        if (qstrcmp(argv[i], kHoldEnding) == 0)
            holdEnding = true;
        else
            files.append(QString::fromLocal8Bit(argv[i]));
    }
    // No sound server is asked for: the sound goes nowhere, at the pace of a device.
    cwaudio::NullAudioQueue::install(cwaudio::NullAudioQueue::Clock::RealTime, false);
    cwaudio::AudioDevice::setNominalSampleRateOverride(44100);
    int programArgc = 1;
    return NSApplicationMain(programArgc, argv,
                             [files, holdEnding] { return std::make_unique<PlayingDelegate>(files, holdEnding); });
}

// A run of the program; its lines (what it says and what it logs) as they come.
class Program : public QObject
{
public:
    explicit Program(const QStringList &files = {}, bool holdEnding = false)
    {
        connect(&process, &QProcess::readyReadStandardOutput, this, [this] {
            while (process.canReadLine())
                lines.append(process.readLine().trimmed());
        });
        process.setProcessChannelMode(QProcess::MergedChannels);
        QStringList arguments{QString::fromLatin1(kProgramMode)};
        if (holdEnding)
            arguments.append(QString::fromLatin1(kHoldEnding));
        process.start(QCoreApplication::applicationFilePath(), arguments + files);
    }
    ~Program() override
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    // The first thing said that begins with `start`, once it has come; empty before.
    QByteArray said(const QByteArray &start) const
    {
        for (const QByteArray &l : lines)
            if (l.startsWith(kSaid + start))
                return l.mid(kSaid.size());
        return {};
    }
    bool logged(const QByteArray &text) const
    {
        return std::any_of(lines.cbegin(), lines.cend(), [&](const QByteArray &l) { return l.contains(text); });
    }
    void order(const QByteArray &what) { process.write(what + '\n'); }

    QProcess process;
    QList<QByteArray> lines;
};

// While it is held, an open of the file by anyone else waits (for the system's break time, or
// until it is let go of); its size and kind are still looked at without waiting.
class HeldFile
{
public:
    explicit HeldFile(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
        // The system tells the holder of a breaking lease by a signal that would end this test.
        std::signal(SIGIO, SIG_IGN);
        m_held = m_fd >= 0 && ::fcntl(m_fd, F_SETLEASE, F_WRLCK) == 0;
    }
    ~HeldFile() { letGo(); }
    bool isHeld() const { return m_held; }
    // Someone is waiting in an open of the file.
    bool isWaitedFor() const { return ::fcntl(m_fd, F_GETLEASE) == F_RDLCK; }
    void letGo()
    {
        if (m_fd >= 0)
            ::close(std::exchange(m_fd, -1));
    }

private:
    int m_fd;
    bool m_held = false;
};

} // namespace

class QuittingTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_stuck = m_dir.filePath(QStringLiteral("on a mount that does not answer.flac"));
        m_good = m_dir.filePath(QStringLiteral("good.flac"));
        QVERIFY(fixtures::writeFlacWithComments(m_good, 10, {"TITLE=good"}));
        QVERIFY(QFile::copy(m_good, m_stuck));
    }

    // The user closes the window, or the system asks the program to end, while the open of the
    // first queued file waits: the program ends at once, having stored what it had to. A launch
    // while it ends gets no window of its own until it has ended; then it takes over, with the
    // queue and the settings the program left.
    void endsAtOnceWhileAnOpenWaits_data()
    {
        QTest::addColumn<bool>("terminated");
        QTest::addColumn<bool>("launchedWhileEnding"); // its ending then held until the launch waits
        QTest::addColumn<QByteArray>("volume");         // changed at the last moment
        QTest::newRow("its window closed") << false << false << QByteArray("0.42");
        QTest::newRow("told to end") << true << false << QByteArray("0.37");
        QTest::newRow("its window closed, launched again as it ends") << false << true << QByteArray("0.29");
        QTest::newRow("told to end, launched again as it ends") << true << true << QByteArray("0.21");
    }
    void endsAtOnceWhileAnOpenWaits()
    {
        QFETCH(bool, terminated);
        QFETCH(bool, launchedWhileEnding);
        QFETCH(QByteArray, volume);
        HeldFile held(m_stuck);
        if (!held.isHeld())
            QSKIP("this file system grants no leases");
        Program first({m_stuck, m_good}, launchedWhileEnding);
        QTRY_VERIFY_WITH_TIMEOUT(!first.said("window").isEmpty(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(held.isWaitedFor(), 10000);
        first.order("volume " + volume);
        QTRY_VERIFY(!first.said("volume set").isEmpty());

        QSignalSpy ended(&first.process, &QProcess::finished);
        QElapsedTimer sinceAsked;
        sinceAsked.start();
        if (terminated)
            first.process.terminate();
        else
            first.order("close");
        std::unique_ptr<Program> second;
        bool windowsAtOnce = false;
        if (launchedWhileEnding) {
            QTRY_VERIFY(!first.said("ending").isEmpty());
            second = std::make_unique<Program>();
            connect(&second->process, &QProcess::readyReadStandardOutput, this, [&] {
                windowsAtOnce = windowsAtOnce
                    || (!second->said("window").isEmpty() && first.process.state() != QProcess::NotRunning);
            });
            QTRY_VERIFY_WITH_TIMEOUT(
                second->logged("does not answer yet") || second->process.state() == QProcess::NotRunning, 20000);
            QVERIFY2(second->process.state() != QProcess::NotRunning, "the launch stepped aside for a program ending");
            first.order("go");
        }
        QVERIFY(ended.wait(60000) || !ended.isEmpty());
        const qint64 endedAfter = sinceAsked.elapsed();
        QCOMPARE(first.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.process.exitCode(), 0);
        if (!launchedWhileEnding) {
            qInfo("the program ended %lld ms after it was asked to", endedAfter);
            QVERIFY2(endedAfter < 1000, qPrintable(QString::number(endedAfter)));
            second = std::make_unique<Program>();
        }

        QTRY_VERIFY_WITH_TIMEOUT(!second->said("window").isEmpty(), 20000);
        QVERIFY(!windowsAtOnce);
        QCOMPARE(second->said("window"), "window 2 " + volume);
        QSignalSpy secondEnded(&second->process, &QProcess::finished);
        second->order("close");
        QVERIFY(secondEnded.wait(10000));
        QCOMPARE(second->process.exitCode(), 0);
    }

private:
    QTemporaryDir m_dir{cwtest::testHome() + QStringLiteral("/music-XXXXXX")};
    QString m_stuck;
    QString m_good;
};

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], kProgramMode) == 0)
        return runAsTheProgram(argc, argv);
    cwtest::prepareTestHome();
    TQApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QuittingTest tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return cwtest::runTests(&tc, argc, argv);
}

#include "tst_quitting.moc"
