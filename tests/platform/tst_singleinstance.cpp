#include "TestHome.h"

#include "platform/TQSingleInstanceChannel.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <sys/stat.h>

#include <atomic>
#include <functional>
#include <memory>

namespace {
QString uniqueName()
{
    return QStringLiteral("cw-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

int mode(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// Restores XDG_RUNTIME_DIR when a case is done with it.
struct RuntimeDirGuard
{
    QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    bool had = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    ~RuntimeDirGuard() { had ? qputenv("XDG_RUNTIME_DIR", saved) : qunsetenv("XDG_RUNTIME_DIR"); }
};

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
        QMetaObject::invokeMethod(&inHolder, [&] {
            holder = new TQSingleInstanceChannel(name);
            primary = holder->becomePrimary(when);
            QObject::connect(holder, &TQSingleInstanceChannel::reopenRequested, holder, [this] { reopened.fetch_add(1); });
            if (then)
                then(holder);
        }, Qt::BlockingQueuedConnection);
        return primary;
    }
    ~HolderThread()
    {
        if (thread.isRunning()) {
            QMetaObject::invokeMethod(&inHolder, [this] { delete holder; }, Qt::BlockingQueuedConnection);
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
            QCOMPARE(folder, QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/" CW_BUNDLE_IDENTIFIER);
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
        QMetaObject::invokeMethod(&h->inHolder, [&] { busy.acquire(); }, Qt::QueuedConnection);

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

    void namesDifferPerHome()
    {
        QVERIFY(QFileInfo(TQSingleInstanceChannel::defaultName()).fileName().startsWith(QStringLiteral(CW_BUNDLE_IDENTIFIER)));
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
