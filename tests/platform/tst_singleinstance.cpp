#include "TestHome.h"

#include "platform/TQDescriptor.h"
#include "platform/TQSingleInstanceChannel.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>

namespace {
QString uniqueName()
{
    return QStringLiteral("cw-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

int mode(const QString &path)
{
    struct stat st
    {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// Restores XDG_RUNTIME_DIR when a case is done with it.
struct RuntimeDirGuard
{
    QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    bool had = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    ~RuntimeDirGuard() { had ? qputenv("XDG_RUNTIME_DIR", saved) : qunsetenv("XDG_RUNTIME_DIR"); }
};

// A blocking connection to the channel's socket that reads only when asked to.
TQDescriptor::Owned rawConnection(const QString &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    if (size_t(encoded.size()) >= sizeof(address.sun_path))
        return {};
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    TQDescriptor::Owned socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.isValid()
        || ::connect(socket.get(), reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0)
        return {};
    return socket;
}

// A launch as the program makes one: asks the instance at `name` and gives back its answer.
QByteArray askAsALaunch(const QString &name)
{
    QLocalSocket launch;
    launch.connectToServer(name);
    if (!launch.waitForConnected(2000))
        return {};
    launch.write("reopen\n");
    if (!QTest::qWaitFor([&] { return launch.canReadLine(); }))
        return {};
    return launch.readAll();
}

// The instance that holds the channel, on a thread of its own (a program's busy main thread).
struct HolderThread
{
    QThread thread;
    QObject inHolder;
    TQSingleInstanceChannel *holder = nullptr;
    std::atomic<int> reopened{0};

    // Becomes the instance on its thread; `then` runs there next, with the channel.
    bool start(const QString &name, TQSingleInstanceChannel::Listen when,
               const std::function<void(TQSingleInstanceChannel *)> &then = {})
    {
        thread.start();
        inHolder.moveToThread(&thread);
        bool primary = false;
        QMetaObject::invokeMethod(
            &inHolder,
            [&] {
                holder = new TQSingleInstanceChannel(name);
                primary = holder->becomePrimary(when);
                QObject::connect(holder, &TQSingleInstanceChannel::reopenRequested, holder,
                                 [this] { reopened.fetch_add(1); });
                if (then)
                    then(holder);
            },
            Qt::BlockingQueuedConnection);
        return primary;
    }
    ~HolderThread()
    {
        if (thread.isRunning()) {
            QMetaObject::invokeMethod(
                &inHolder, [this] { delete holder; }, Qt::BlockingQueuedConnection);
            thread.quit();
            thread.wait();
        }
    }
};
} // namespace

class SingleInstanceTest : public QObject
{
    Q_OBJECT
private slots:
    void secondLaunchAsksTheFirstToReopen()
    {
        const QString name = uniqueName();
        TQSingleInstanceChannel first(name);
        QVERIFY(first.becomePrimary());
        QSignalSpy reopen(&first, &TQSingleInstanceChannel::reopenRequested);

        TQSingleInstanceChannel second(name);
        QVERIFY(!second.becomePrimary());
        QVERIFY(!second.isPrimary());
        // The running instance took the request before it acknowledged it.
        QTRY_COMPARE(reopen.size(), 1);

        TQSingleInstanceChannel third(name);
        QVERIFY(!third.becomePrimary());
        QTRY_COMPARE(reopen.size(), 2);
    }

    void aStaleSocketFileIsTakenOver()
    {
        const QString name = uniqueName();
        {
            // A server that went away without cleaning up leaves nobody to answer.
            QLocalServer dead;
            QVERIFY(dead.listen(name));
        }
        TQSingleInstanceChannel channel(name);
        QVERIFY(channel.becomePrimary());
        QVERIFY(channel.isPrimary());
    }

    void otherTrafficDoesNotReopen()
    {
        const QString name = uniqueName();
        TQSingleInstanceChannel first(name);
        QVERIFY(first.becomePrimary());
        QSignalSpy reopen(&first, &TQSingleInstanceChannel::reopenRequested);
        QLocalSocket stranger;
        stranger.connectToServer(name);
        QVERIFY(stranger.waitForConnected(2000));
        // The stranger's line and, in the same write, a request of ours: the channel reads them
        // in one go, in order, so once ours is answered the line before it has been dealt with.
        stranger.write("open /etc/passwd\nreopen\n");
        QVERIFY(stranger.waitForBytesWritten(2000));
        QTRY_VERIFY(stranger.canReadLine());
        QCOMPARE(reopen.size(), 1);
        QCOMPARE(stranger.readAll(), QByteArray("reopened\n"));
    }

    // A launch that sends what no launch sends, or hangs up before its answer, loses its
    // connection or nothing at all; the instance goes on serving the next.
    void aMisbehavingLaunchIsCutOffAndTheNextIsServed_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<bool>("hangsUp"); // at once, before the instance reads and answers
        QTest::addColumn<int>("reopens");
        QTest::newRow("a line longer than 64 bytes") << QByteArray(70, 'x') + "\nreopen\n" << false << 0;
        QTest::newRow("more than 64 bytes and no line end") << QByteArray(65, 'x') << false << 0;
        QTest::newRow("hangs up after asking") << QByteArray("reopen\n") << true << 1;
    }
    void aMisbehavingLaunchIsCutOffAndTheNextIsServed()
    {
        QFETCH(QByteArray, sent);
        QFETCH(bool, hangsUp);
        QFETCH(int, reopens);
        // The program does not have Qt's sockets turn the signal off: an answer to a launch
        // that has gone must not end the instance.
        struct sigaction previous
        {};
        struct sigaction byDefault
        {};
        byDefault.sa_handler = SIG_DFL;
        QVERIFY(::sigaction(SIGPIPE, &byDefault, &previous) == 0);
        const auto restore = qScopeGuard([&] { ::sigaction(SIGPIPE, &previous, nullptr); });

        const QString name = TQSingleInstanceChannel::channelFolder() + "/" + uniqueName();
        TQSingleInstanceChannel first(name);
        QVERIFY(first.becomePrimary());
        QSignalSpy reopen(&first, &TQSingleInstanceChannel::reopenRequested);

        TQDescriptor::Owned bad = rawConnection(name);
        QVERIFY(bad.isValid());
        QCOMPARE(::send(bad.get(), sent.constData(), size_t(sent.size()), MSG_NOSIGNAL), ssize_t(sent.size()));
        if (hangsUp) {
            bad.reset();
        } else {
            const auto hungUpOn = [&] {
                char byte;
                return ::recv(bad.get(), &byte, 1, MSG_DONTWAIT) == 0;
            };
            QTRY_VERIFY(hungUpOn());
        }
        QTRY_COMPARE(reopen.size(), reopens);

        QCOMPARE(askAsALaunch(name), QByteArray("reopened\n"));
        QCOMPARE(reopen.size(), reopens + 1);
    }

    // A launch that asks many times before it reads: more answers than a socket holds at once
    // wait for it, the instance meanwhile serves another launch, and every answer arrives.
    void answersWaitForALaunchThatDoesNotRead()
    {
        const QString name = TQSingleInstanceChannel::channelFolder() + "/" + uniqueName();
        TQSingleInstanceChannel first(name);
        QVERIFY(first.becomePrimary());
        QSignalSpy reopen(&first, &TQSingleInstanceChannel::reopenRequested);

        TQDescriptor::Owned flood = rawConnection(name);
        QVERIFY(flood.isValid());
        // The requests all fit the sender's buffer, so it need not wait for the instance;
        // their answers do not fit the instance's.
        const int size = 1 << 20;
        QVERIFY(::setsockopt(flood.get(), SOL_SOCKET, SO_SNDBUF, &size, sizeof(size)) == 0);
        const int asks = 30000;
        const QByteArray requests = QByteArray("reopen\n").repeated(asks);
        QCOMPARE(::send(flood.get(), requests.constData(), size_t(requests.size()), MSG_NOSIGNAL | MSG_DONTWAIT),
                 ssize_t(requests.size()));

        QCOMPARE(askAsALaunch(name), QByteArray("reopened\n"));

        QByteArray answers;
        const auto take = [&] {
            char chunk[65536];
            for (ssize_t got; (got = ::recv(flood.get(), chunk, sizeof(chunk), MSG_DONTWAIT)) > 0;)
                answers.append(chunk, got);
            return answers.size();
        };
        QTRY_COMPARE_WITH_TIMEOUT(take(), QByteArray("reopened\n").size() * asks, 10000);
        QCOMPARE(answers.count("reopened\n"), asks);
        QCOMPARE(reopen.size(), asks + 1);
    }

    // The channel never sits under a name anyone can guess in the shared temporary folder.
    void channelLivesInAPrivateFolder_data()
    {
        QTest::addColumn<QString>("runtime"); // "unset", "private", "open to all", "missing", "relative", "a file"
        QTest::addColumn<bool>("underRuntime");
        QTest::newRow("private runtime folder") << "private" << true;
        QTest::newRow("no runtime folder") << "unset" << false;
        QTest::newRow("runtime folder open to all") << "open to all" << false;
        QTest::newRow("runtime folder missing") << "missing" << false;
        QTest::newRow("relative runtime folder") << "relative" << false;
        QTest::newRow("runtime folder is a file") << "a file" << false;
    }
    void channelLivesInAPrivateFolder()
    {
        QFETCH(QString, runtime);
        QFETCH(bool, underRuntime);
        RuntimeDirGuard guard;
        QTemporaryDir scratch(cwtest::testHome() + "/rt-XXXXXX");
        QString dir = scratch.path() + "/run";
        if (runtime == "unset") {
            qunsetenv("XDG_RUNTIME_DIR");
        } else {
            if (runtime == "private" || runtime == "open to all") {
                QVERIFY(QDir().mkpath(dir));
                QVERIFY(::chmod(QFile::encodeName(dir).constData(), runtime == "private" ? 0700 : 0777) == 0);
            } else if (runtime == "relative") {
                dir = "run";
            } else if (runtime == "a file") {
                QFile f(dir);
                QVERIFY(f.open(QIODevice::WriteOnly));
            }
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir));
        }
        const QString name = TQSingleInstanceChannel::defaultName();
        QVERIFY(!name.isEmpty());
        const QString folder = QFileInfo(name).absolutePath();
        QCOMPARE(folder, TQSingleInstanceChannel::channelFolder());
        QVERIFY2(!name.startsWith(QDir::tempPath() + "/" CW_BUNDLE_IDENTIFIER), qPrintable(name));
        if (underRuntime)
            QCOMPARE(folder, dir);
        else
            QCOMPARE(folder,
                     QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/" CW_BUNDLE_IDENTIFIER);
        QCOMPARE(mode(folder), 0700);

        // The channel works there.
        TQSingleInstanceChannel first(name);
        QVERIFY(first.becomePrimary());
        TQSingleInstanceChannel second(name);
        QVERIFY(!second.becomePrimary());
    }

    // Something that holds the name without the lock is not a running instance, whatever it
    // answers: the launch goes on and takes the channel.
    void anUnacknowledgedAnswerIsNotTrusted_data()
    {
        QTest::addColumn<QByteArray>("answer"); // what the holder writes back once asked
        QTest::addColumn<bool>("hangUp");
        QTest::newRow("says nothing") << QByteArray() << false;
        QTest::newRow("says something else") << QByteArray("ok\n") << false;
        QTest::newRow("hangs up at once") << QByteArray() << true;
        QTest::newRow("floods") << QByteArray(4096, 'x') << false;
    }
    void anUnacknowledgedAnswerIsNotTrusted()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, hangUp);
        const QString name = TQSingleInstanceChannel::channelFolder() + "/" + uniqueName();
        QLocalServer squatter;
        QVERIFY(squatter.listen(name));
        connect(&squatter, &QLocalServer::newConnection, &squatter, [&] {
            QLocalSocket *s = squatter.nextPendingConnection();
            if (hangUp) {
                s->abort();
                return;
            }
            connect(s, &QLocalSocket::readyRead, s, [s, answer] {
                s->readAll();
                if (!answer.isEmpty())
                    s->write(answer);
            });
        });
        TQSingleInstanceChannel launch(name);
        QVERIFY(launch.becomePrimary());
        QVERIFY(launch.isPrimary());
    }

    // The program takes the lock as it starts and listens once its window is shown: a launch
    // in between steps aside and keeps trying until it reaches the instance.
    void aLaunchBeforeTheInstanceListensReachesItLater()
    {
        const QString name = TQSingleInstanceChannel::channelFolder() + "/" + uniqueName();
        HolderThread h;
        QVERIFY(h.start(name, TQSingleInstanceChannel::Listen::Later, [](TQSingleInstanceChannel *holder) {
            QTimer::singleShot(300, holder, [holder] { holder->startListening(); });
        }));
        QVERIFY(!QFileInfo::exists(name)); // not listening yet

        TQSingleInstanceChannel launch(name);
        QVERIFY(!launch.becomePrimary());
        QTRY_COMPARE(h.reopened.load(), 1);
    }

    // An instance whose main thread is held (a long save) holds the lock all the while: a launch
    // asks it, steps aside and leaves its socket alone; the request is served once it is free.
    void aBusyInstanceIsAskedNotTakenOver()
    {
        const QString name = TQSingleInstanceChannel::channelFolder() + "/" + uniqueName();
        auto h = std::make_unique<HolderThread>();
        QVERIFY(h->start(name, TQSingleInstanceChannel::Listen::Now));
        QSemaphore busy;
        const auto freed = qScopeGuard([&] { busy.release(); }); // before the holder stops, however the case ends
        QMetaObject::invokeMethod(
            &h->inHolder, [&] { busy.acquire(); }, Qt::QueuedConnection);

        TQSingleInstanceChannel launch(name);
        QVERIFY(!launch.becomePrimary());
        QVERIFY(!launch.isPrimary());
        QVERIFY(QFileInfo::exists(name));
        QCOMPARE(h->reopened.load(), 0);
        TQSingleInstanceChannel another(name);
        QVERIFY(!another.becomePrimary());

        busy.release();
        QTRY_COMPARE(h->reopened.load(), 2);
        h.reset();
        // Once it has gone, the next launch is the instance.
        TQSingleInstanceChannel next(name);
        QVERIFY(next.becomePrimary());
    }

    // An instance that is ending no longer answers, but holds its lock until it has gone: a
    // launch meanwhile neither steps aside for it nor takes over early; it waits, and once the
    // instance has gone it is the instance.
    void aLaunchWhileTheInstanceEndsTakesOverOnceItHasGone()
    {
        const QString name = TQSingleInstanceChannel::channelFolder() + "/" + uniqueName();
        HolderThread h;
        std::atomic<bool> gone{false};
        QVERIFY(h.start(name, TQSingleInstanceChannel::Listen::Now, [&](TQSingleInstanceChannel *holder) {
            holder->beginEnding();
            QTimer::singleShot(300, holder, [&h, &gone] {
                gone.store(true);
                delete h.holder;
                h.holder = nullptr;
            });
        }));
        QVERIFY(!QFileInfo::exists(name)); // no longer listening

        TQSingleInstanceChannel launch(name);
        QVERIFY(launch.becomePrimary());
        QVERIFY(gone.load());
        QVERIFY(launch.isPrimary());
        QCOMPARE(h.reopened.load(), 0);
        // It answers the launches after it.
        QCOMPARE(askAsALaunch(name), QByteArray("reopened\n"));
    }

    void namesDifferPerHome()
    {
        QVERIFY(QFileInfo(TQSingleInstanceChannel::defaultName())
                    .fileName()
                    .startsWith(QStringLiteral(CW_BUNDLE_IDENTIFIER)));
        const QString here = TQSingleInstanceChannel::defaultName();
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", "/somewhere/else");
        const QString there = TQSingleInstanceChannel::defaultName();
        qputenv("HOME", oldHome);
        QVERIFY(here != there);
    }
};

CW_TEST_MAIN(SingleInstanceTest)
#include "tst_singleinstance.moc"
