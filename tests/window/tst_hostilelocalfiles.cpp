// Local files that hold the window without failing to open, played in the real main window with
// the local songs tab open: a track whose tags run to megabytes, and a file FFmpeg takes many
// seconds to open, passed with "next" while the engine is still opening it. Each is measured: the
// main thread's longest hold (its own, less the time it waited for a processor), held to a bound
// a loaded machine keeps to and reported against its aim, and the peak growth of the resident
// memory.
#include "LocalService.h"
#include "MainThreadHold.h"
#include "TestHome.h"
#include "helper_AudioFixtures.h"

#include "controls/TQButton.h"
#include "controls/TQOptionalView.h"
#include "controls/TQOutlineView.h"
#include "db/TQLocalHiresDB.h"
#include "foundation/TQAppConfig.h"
#include "library/TQLocalHiresManager.h"
#include "library/TQLocalHiresVC.h"
#include "library/TQLocalHiresView.h"
#include "library/TQLocalSingleCell.h"
#include "library/TQLocalSingleView.h"
#include "library/TQLocalSongsModel.h"
#include "platform/NSUserDefaults.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/FFmpegLibrary.h"
#include "platform/audio/NullAudioQueue.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlayerStatus.h"
#include "player/TQPlayerVC.h"
#include "player/bar/TQPlayerBarView.h"
#include "window/TQLeftCell.h"
#include "window/TQMainMenuView.h"
#include "window/TQMainWindowController.h"

#include <QTemporaryDir>
#include <QTest>

using namespace cwtest;

namespace {

constexpr double kGrowthAimMB = 100;
constexpr int kRate = 44100;

TQLocalMusicModelPtr entryOf(const QString &path, const QString &title)
{
    auto m = std::make_shared<TQLocalMusicModel>();
    m->url = TQLocalHiresManager::urlText(path);
    m->title = title;
    return m;
}

// What a step does and when it is over; `check` looks at the outcome once it is.
struct Step
{
    std::function<void()> act;
    std::function<bool()> reached;
    std::function<void()> check;
};

} // namespace

class TestHostileLocalFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void windowKeepsAnswering_data();
    void windowKeepsAnswering();

private:
    // Each arranges its input and fills `step`; a failed check ends the test.
    void arrangeTagsOfMegabytes(Step &step);
    void arrangeSlowOpen(Step &step);
    void showSongsTab();

    TQLocalHiresView *page() const { return TQLocalHiresVC::shared()->localHiresView(); }
    TQPlayerVC *player() const { return TQPlayerVC::shared(); }
    bool playing(const TQLocalMusicModelPtr &entry) const
    {
        return player()->localMusicModel() == entry && player()->player()->status() == TQPlayerStatusPlaying;
    }

    LocalService m_service;
    QTemporaryDir m_dir;
};

void TestHostileLocalFiles::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir().mkpath(TQAppConfig::dataPath()));
    cwaudio::NullAudioQueue::install(cwaudio::NullAudioQueue::Clock::RealTime, false);
    cwaudio::AudioDevice::setNominalSampleRateOverride(kRate);
    QVERIFY(cwaudio::FFmpegLibrary::load());
    QVERIFY(m_service.start(0));
    NSUserDefaults::standardUserDefaults()->setObject(m_service.baseUrl(), QStringLiteral("APIBaseURL"));
    QWidget *window = TQMainWindowController::shared()->window();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    showSongsTab();
}

void TestHostileLocalFiles::cleanup()
{
    player()->stopPlayNow();
    QTRY_COMPARE(player()->player()->status(), quint64(TQPlayerStatusStopped));
    TQPlayListInstance::sharedInstance()->removeAllSongs();
}

// The local page by its sidebar row, its songs tab by its button: the tab shows every album
// opened, as on each showing of the page.
void TestHostileLocalFiles::showSongsTab()
{
    TQMainMenuView::shared()->findMusic();
    TQLeftCell *local = TQMainMenuView::shared()->fixedRow(2);
    QVERIFY(local);
    QTest::mouseClick(local, Qt::LeftButton);
    QTRY_VERIFY(page()->isVisible());
    const auto tabs = page()->optionalView()->optionButtons();
    QCOMPARE(tabs.size(), 3);
    QTest::mouseClick(tabs.at(2)->button(), Qt::LeftButton);
    QCOMPARE(page()->frontView(), static_cast<QWidget *>(page()->localSingleView()));
}

void TestHostileLocalFiles::windowKeepsAnswering_data()
{
    QTest::addColumn<QString>("input");
    QTest::newRow("a track tagged with texts of 4 MiB, playing") << "tags";
    QTest::newRow("next while the engine opens a file FFmpeg takes 12 s over") << "slow";
}

void TestHostileLocalFiles::windowKeepsAnswering()
{
    QFETCH(QString, input);
    Step step;
    if (input == QLatin1String("tags"))
        arrangeTagsOfMegabytes(step);
    else
        arrangeSlowOpen(step);
    if (QTest::currentTestFailed())
        return;
    const HoldFigures f = measureHold(step.act, step.reached, 60000);
    qInfo("%s: main thread held at most %.1f ms, %.1f ms of it its own (aim %.0f), peak memory growth %.1f MB "
          "(aim %.0f)",
          QTest::currentDataTag(), f.longestHoldMs, f.longestOwnHoldMs, kHoldAimMs, f.peakGrowthMB, kGrowthAimMB);
    QVERIFY(f.done);
    step.check();
    QVERIFY2(f.longestOwnHoldMs < kHoldBoundMs, qPrintable(QString::number(f.longestOwnHoldMs)));
    QVERIFY2(f.peakGrowthMB < kGrowthAimMB, qPrintable(QString::number(f.peakGrowthMB)));
}

// An 8 s track whose title and album are 4 MiB of text and whose artist is 1 MiB, read by the
// library scan and stored; the songs tab shows its row while it plays, and its seconds tick by.
void TestHostileLocalFiles::arrangeTagsOfMegabytes(Step &step)
{
    const QByteArray title = QByteArray("Title ").repeated((4 << 20) / 6);
    const QByteArray album = QByteArray("Album ").repeated((4 << 20) / 6);
    const QByteArray artist = QByteArray("Artist ").repeated((1 << 20) / 7);
    const QString path = m_dir.filePath(QStringLiteral("tags.flac"));
    QVERIFY(fixtures::writeFlacWithComments(path, 8, {"TITLE=" + title, "ALBUM=" + album, "ARTIST=" + artist}));
    const TQLocalMusicModelPtr scanned = TQLocalHiresManager::recordOfFile(path,
                                                                           TQLocalHiresManager::urlText(m_dir.path()));
    QVERIFY(scanned);
    QVERIFY(TQLocalHiresDB::SaveLocalHiresModel(scanned));
    page()->reloadHires();
    QTRY_COMPARE_WITH_TIMEOUT(page()->localSingleView()->list().size(), 1, 20000);
    showSongsTab();
    // The track's row and where its play button is drawn.
    TQLocalSongsModel *model = page()->localSingleView()->songsModel();
    QModelIndex row;
    for (int r = 0; r < model->rowCount() && !row.isValid(); ++r)
        if (const TQLocalMusicModelPtr t = model->trackAt(model->index(r, 0)); t && t->url == scanned->url)
            row = model->index(r, 0);
    QVERIFY(row.isValid());
    TQOutlineView *list = page()->localSingleView()->outlineV();
    const QPoint play = TQLocalSingleCell::playButtonRect(list->visualRect(row)).center();
    const auto tracks = std::make_shared<TQLocalMusicModelPtr>(model->trackAt(row));
    step.act = [list, play] {
        QTest::mouseMove(list->viewport(), play);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, play);
    };
    // Three seconds of play, each second shown as it passes.
    step.reached = settled([this, tracks] { return playing(*tracks); }, 3000);
    step.check = [this, title, album, artist, tracks] {
        const TQLocalMusicModel &played = **tracks;
        QCOMPARE(played.title.size(), 1024);
        QVERIFY(QString::fromLatin1(title).startsWith(played.title));
        QCOMPARE(played.album.size(), 1024);
        QCOMPARE(played.artist.size(), 1024);
        QCOMPARE(player()->bar().songName, played.title);
        // Stored cut as well: the next read of the library shows the same.
        const QList<TQLocalMusicModelPtr> stored = TQLocalHiresDB::GetAllLocalHires();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first()->title, played.title);
    };
}

// The queue holds a short track, the slow file and a good one. While the first plays, the
// engine asks for the file after it and starts opening the slow one to follow on; "next" then
// skips the slow file (it gives no answer in time) and the good one plays at once.
void TestHostileLocalFiles::arrangeSlowOpen(Step &step)
{
    const QString first = m_dir.filePath(QStringLiteral("first.flac"));
    const QString slow = m_dir.filePath(QStringLiteral("slow.flac"));
    const QString good = m_dir.filePath(QStringLiteral("good.flac"));
    QVERIFY(fixtures::writeFlacWithComments(first, 1.5, {"TITLE=first"}));
    QVERIFY(fixtures::writeFlacWithComments(good, 10, {"TITLE=good"}));
    const QList<QByteArray> comments = fixtures::slowOpeningComments(m_dir.path(), 12);
    QVERIFY(!comments.isEmpty());
    QVERIFY(fixtures::writeFlacWithComments(slow, 3, comments));
    qInfo("the slow file has %lld comments", qint64(comments.size()));
    const TQLocalMusicModelPtr a = entryOf(first, QStringLiteral("first"));
    const TQLocalMusicModelPtr b = entryOf(slow, QStringLiteral("slow"));
    const TQLocalMusicModelPtr c = entryOf(good, QStringLiteral("good"));
    // Connected after the player: its answer is given when this runs.
    bool asked = false;
    QObject context;
    connect(
        player()->player(), &QXAudioEngine::nextWanted, &context, [&] { asked = true; }, Qt::QueuedConnection);
    TQPlayListInstance::sharedInstance()->addSongs({a, b, c}, 0, true);
    QVERIFY2(QTest::qWaitFor([&] { return asked; }, 10000), "the engine did not ask for the next file");
    QVERIFY(playing(a));
    // The good file plays once a worker has started on it: a worker that never saw the stop
    // would still say it plays.
    auto started = std::make_shared<bool>(false);
    auto watch = std::make_shared<QObject>();
    connect(
        player()->player(), &QXAudioEngine::statusChanged, watch.get(),
        [started](quint64 s) {
            if (s == TQPlayerStatusWaiting)
                *started = true;
        },
        Qt::QueuedConnection);
    TQButton *next = player()->view()->nextBtn();
    step.act = [next, started] {
        *started = false;
        QTest::mouseClick(next, Qt::LeftButton);
    };
    step.reached = [this, c, started, watch] { return *started && playing(c); };
    step.check = [this] { QCOMPARE(player()->bar().songName, QStringLiteral("good")); };
}

CW_TEST_MAIN(TestHostileLocalFiles)
#include "tst_hostilelocalfiles.moc"
