// The database file locked by another connection (a backup tool, a second program) while the
// real main window plays streamed tracks from the local service: play, next and previous by
// pointer clicks on the bar's buttons. Each step is measured: the main thread's longest hold
// (its own, less the time it waited for a processor), held to the bound a loaded machine keeps
// to and reported against its aim. The queue stored and the tracks recorded as played while the
// lock was held are in the file once it is free, and the log says once that it was locked.
// A start on a file another program holds locked even for reading: the queue panel, opened by
// the bar's button, shows the stored queue once the lock is gone.
#include "DbLogCounter.h"
#include "LocalService.h"
#include "LocalServiceStack.h"
#include "MainThreadHold.h"
#include "QueuePanelSteps.h"
#include "TestHome.h"
#include "WindowPointer.h"

#include "controls/TQButton.h"
#include "db/TQDBHelper.h"
#include "db/TQPlayListDB.h"
#include "db/TQRecentListDB.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQUserManager.h"
#include "platform/NSUserDefaults.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioQueue.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlayerStatus.h"
#include "player/TQPlayerVC.h"
#include "player/bar/TQPlayerBarView.h"
#include "slices/SliceServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QTest>
#include <QThread>

#include <sqlite3.h>

using namespace cwtest;

namespace {

const qint64 kAria = 3000000001;
const qint64 kVariatio1 = 3000000002;
const qint64 kBlueTrain = 3000000021;
// How long the other program keeps the file locked, all told.
const qint64 kLockedMs = 4000;

TQLocalMusicModelPtr streamed(qint64 musicId)
{
    auto m = std::make_shared<TQLocalMusicModel>();
    m->musicId = musicId;
    return m;
}

// A second connection to the file, as another program would hold it.
class OtherProgram
{
public:
    explicit OtherProgram(const QString &path)
    {
        if (sqlite3_open(QFile::encodeName(path).constData(), &m_db) != SQLITE_OK) {
            sqlite3_close_v2(m_db);
            m_db = nullptr;
        }
    }
    ~OtherProgram()
    {
        release();
        sqlite3_close_v2(m_db);
    }
    OtherProgram(const OtherProgram &) = delete;
    OtherProgram &operator=(const OtherProgram &) = delete;

    // Takes the file's write lock and keeps it until release().
    bool lock() { return m_db && sqlite3_exec(m_db, "begin immediate", nullptr, nullptr, nullptr) == SQLITE_OK; }
    // Takes the file whole, so that no other connection can even read it, until release(),
    // which closes this connection.
    bool lockWhole()
    {
        m_whole = m_db
                  && sqlite3_exec(m_db, "pragma locking_mode=exclusive; begin exclusive", nullptr, nullptr, nullptr)
                         == SQLITE_OK;
        return m_whole;
    }
    void release()
    {
        if (m_db && !sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "rollback", nullptr, nullptr, nullptr);
        if (m_whole) {
            // A file taken whole stays so until the connection closes: this one is done.
            m_whole = false;
            sqlite3_close_v2(m_db);
            m_db = nullptr;
        }
    }
    // The first column of every row, as this connection reads the file now.
    QList<qint64> ids(const char *sql) const
    {
        QList<qint64> out;
        sqlite3_stmt *stmt = nullptr;
        if (m_db && sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW)
                out << sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        return out;
    }

private:
    sqlite3 *m_db = nullptr;
    bool m_whole = false;
};

} // namespace

class TestLockedDatabase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // First: the window is built (and the stored queue read) in it.
    void storedQueueShownOnceALockAtStartIsGone();
    void playNextPreviousWhileLocked();

private:
    TQPlayerVC *player() const { return TQPlayerVC::shared(); }
    // The entry sounds, with the details asked for it (not those of the track before).
    bool playing(const TQLocalMusicModelPtr &entry, const TQStreamingMusicModelPtr &before) const
    {
        return player()->localMusicModel() == entry && player()->musicModel() && player()->musicModel() != before
               && player()->player()->status() == TQPlayerStatusPlaying;
    }

    LocalService m_service;
    QThread m_sliceThread;
    QObject m_onSliceThread;
    SliceServer *m_slices = nullptr;
};

void TestLockedDatabase::initTestCase()
{
    QVERIFY(QDir().mkpath(TQAppConfig::dataPath()));
    QVERIFY(QDir().mkpath(TQAppConfig::streamCachePath()));
    // At the real pace, so a started track is still playing when the next button is pressed.
    cwaudio::NullAudioQueue::install(cwaudio::NullAudioQueue::Clock::RealTime, false);
    cwaudio::AudioDevice::setNominalSampleRateOverride(96000);
    QVERIFY(m_service.start(0));
    // The slice server encodes slices as they are asked for: on a thread of its own, so that
    // the main thread's holds measured are the program's alone.
    m_sliceThread.start();
    m_onSliceThread.moveToThread(&m_sliceThread);
    bool attached = false;
    QMetaObject::invokeMethod(
        &m_onSliceThread,
        [&] {
            m_slices = new SliceServer(nullptr);
            attached = LocalServiceStack::attachSlices(m_service, *m_slices);
        },
        Qt::BlockingQueuedConnection);
    QVERIFY(attached);
    NSUserDefaults::standardUserDefaults()->setObject(m_service.baseUrl(), QStringLiteral("APIBaseURL"));
    TQUserManager::shared()->saveUserInfo(QJsonObject{{"coraWaveId", "u-locked"}, {"userName", "tester"}});
}

void TestLockedDatabase::cleanupTestCase()
{
    player()->stopPlayNow();
    TQPlayListInstance::sharedInstance()->removeAllSongs();
    QMetaObject::invokeMethod(
        &m_onSliceThread, [this] { delete m_slices; }, Qt::BlockingQueuedConnection);
    m_sliceThread.quit();
    m_sliceThread.wait();
}

void TestLockedDatabase::storedQueueShownOnceALockAtStartIsGone()
{
    const QList<TQLocalMusicModelPtr> stored = queueOfFiles(3);
    QVERIFY(TQPlayListDB::ReplaceAllPlayLists(stored));
    const QString path = TQDBHelper::shared()->dbPath();
    // The program ends; another takes the file while it is not running.
    TQDBHelper::shared()->setQueue(nullptr);
    OtherProgram other(path);
    QVERIFY(other.lockWhole());
    // The program starts again: it opens the file now, and builds its window on it.
    TQDBHelper::shared()->setQueue(std::make_shared<TQDatabaseQueue>(path, &TQDBHelper::prepareDatabase));
    QVERIFY(showMainWindow());
    pointerClick(player()->view()->playListBtn());
    QTRY_VERIFY(queuePanelShown());
    QCOMPARE(queuePanel()->title()->stringValue(), queueHeader(0));

    other.release();
    QTRY_COMPARE_WITH_TIMEOUT(queuePanel()->title()->stringValue(), queueHeader(stored.size()), 10000);
    QCOMPARE(queuePanel()->rowCount(), int(stored.size()));
    QStringList urls;
    for (const TQLocalMusicModelPtr &entry : TQPlayListInstance::sharedInstance()->songsArr())
        urls << entry->url;
    QCOMPARE(urls, (QStringList{stored.at(0)->url, stored.at(1)->url, stored.at(2)->url}));
    pointerClick(player()->view()->playListBtn());
    QTRY_VERIFY(!queuePanelShown());
}

void TestLockedDatabase::playNextPreviousWhileLocked()
{
    QVERIFY(showMainWindow());
    TQRecentListDB::DeleteAllRecentPlayLists();
    DbLogCounter log;
    const auto logged = [&log](const char *text) { return int(log.lines().filter(QLatin1String(text)).size()); };
    OtherProgram other(TQDBHelper::shared()->dbPath());
    QVERIFY(other.lock());
    QElapsedTimer locked;
    locked.start();

    // The queue is replaced while the file is locked: that write waits too.
    const QList<TQLocalMusicModelPtr> queue{streamed(kAria), streamed(kVariatio1), streamed(kBlueTrain)};
    TQPlayListInstance::sharedInstance()->addSongs(queue, 0, false);
    TQPlayerBarView *bar = player()->view();

    struct Step
    {
        const char *name;
        TQButton *button;
        TQLocalMusicModelPtr plays;
    };
    const Step steps[] = {
        {"play", bar->playBtn(), queue.at(0)},
        {"next", bar->nextBtn(), queue.at(1)},
        {"previous", bar->preBtn(), queue.at(0)},
    };
    for (const Step &step : steps) {
        TQButton *button = step.button;
        const TQLocalMusicModelPtr entry = step.plays;
        const TQStreamingMusicModelPtr before = player()->musicModel();
        // Done once the track sounds with its details in, a little after (its time goes on).
        const HoldFigures f = measureHold([button] { pointerClick(button); },
                                          settled([this, entry, before] { return playing(entry, before); }), 30000);
        qInfo("%s with the database locked: main thread held at most %.1f ms, %.1f ms of it its own (aim %.0f)",
              step.name, f.longestHoldMs, f.longestOwnHoldMs, kHoldAimMs);
        QVERIFY2(f.done, step.name);
        QVERIFY2(f.longestOwnHoldMs < kHoldBoundMs,
                 qPrintable(QStringLiteral("%1: %2 ms").arg(QLatin1String(step.name)).arg(f.longestOwnHoldMs)));
    }

    // The lock is kept a while longer, past the time one statement waits for it: the writes
    // are tried again and again meanwhile, and the window keeps answering.
    const HoldFigures rest = measureHold([] {}, [&] { return locked.elapsed() >= kLockedMs; }, 30000);
    qInfo("the rest of the %lld ms locked: main thread held at most %.1f ms, %.1f ms of it its own", kLockedMs,
          rest.longestHoldMs, rest.longestOwnHoldMs);
    QVERIFY2(rest.longestOwnHoldMs < kHoldBoundMs, qPrintable(QString::number(rest.longestOwnHoldMs)));

    // Nothing was written past the lock, and nothing was dropped: it all waits.
    QVERIFY(other.ids("select musicId from RecentList").isEmpty());
    QCOMPARE(logged("is locked by another program"), 1);
    other.release();

    QTRY_COMPARE_WITH_TIMEOUT(other.ids("select musicId from PlayListDB order by id"),
                              (QList<qint64>{kAria, kVariatio1, kBlueTrain}), 10000);
    QList<qint64> played;
    QTRY_VERIFY_WITH_TIMEOUT((played = other.ids("select musicId from RecentList order by musicId")).size() == 2,
                             10000);
    QCOMPARE(played, (QList<qint64>{kAria, kVariatio1}));
    QTRY_COMPARE(logged("is free again"), 1);
    // Waited out, not failed: no statement reported the lock.
    QCOMPARE(logged("database is locked"), 0);
}

CW_TEST_MAIN(TestLockedDatabase)
#include "tst_lockeddatabase.moc"
