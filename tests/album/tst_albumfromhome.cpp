// End to end in the real window: an album tile of the home page opens the album page, a track
// of it is clicked, and its audio reaches the output device: the PulseAudio null sink through the
// real audio sink when the test script started one, else the recording null queue. With
// CW_ALBUM_SHOT set to a file name the window is saved there once the album page plays, and
// with "-comments" before the extension once the comments tab shows.
#include "TestHome.h"
#include "helper_AlbumFixture.h"

#include "LocalServiceStack.h"
#include "album/TQAlbumDetailVC.h"
#include "album/TQDiscItem.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQTableView.h"
#include "home/TQAlbumCell.h"
#include "home/TQAlbumItem.h"
#include "home/TQCollectionGrid.h"
#include "home/TQRecommendController.h"
#include "home/TQRecommendView.h"
#include "platform/TQAlertPresenter.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioQueue.h"
#include "platform/audio/NullAudioQueue.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlayerVC.h"
#include "slices/SliceServer.h"
#include "window/TQFirstMenuController.h"
#include "window/TQMainWindowController.h"

#include <QPushButton>

using namespace albumfixture;

namespace {
// Both variables must be set and not empty. With either missing, the sound is checked on the
// recording queue instead.
bool realSink()
{
    return !qEnvironmentVariableIsEmpty("CW_PULSE_NULL_SINK") && !qEnvironmentVariableIsEmpty("PULSE_SERVER");
}

// The real sink gives no samples back, so there the player's progress past 0.2 has to do. The
// recording queue is searched for a byte other than zero, since silence alone must not count as
// sound.
bool heardSound()
{
    if (realSink())
        return TQPlayerVC::shared()->player()->progress() > 0.2;
    // There is no queue until playback has made one. The caller polls, so this just means not yet.
    cwaudio::NullAudioQueue *q = cwaudio::NullAudioQueue::last();
    if (!q)
        return false;
    const QByteArray pcm = q->recorded();
    for (char b : pcm)
        if (b != 0)
            return true;
    return false;
}
} // namespace

// One long test in which the steps depend on each other: the home page gives the album id, the
// opened page must load that same album, and a click on its first track must fill the play queue
// and end in sound. It drives the shared window, player and overlay manager, so nothing here is
// set up twice.
class TestAlbumFromHome : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void homeTileToSound();

private:
    LocalService service;
    SliceServer slices{nullptr};
    // Messages of the alerts raised during the run. The test ends well only if this stays empty.
    QStringList alerts;
};

void TestAlbumFromHome::initTestCase()
{
    if (realSink()) {
        // No factory and no forced rate, so the real output is used.
        cwaudio::AudioQueue::setFactory({});
        cwaudio::AudioDevice::setNominalSampleRateOverride(0);
    } else {
        cwaudio::NullAudioQueue::install(cwaudio::NullAudioQueue::Clock::Virtual, true);
        cwaudio::AudioDevice::setNominalSampleRateOverride(96000);
    }
    QVERIFY(startService(service));
    // The slices attach to the service, so it has to be running first.
    QVERIFY(LocalServiceStack::attachSlices(service, slices));
    logIn(QStringLiteral("u-album-e2e"));
    // The hook notes the message and presses the first button, so an alert cannot hold up the run
    // and shows up in the final check instead.
    TQAlertPresenter::setTestHook([this](TQAlertPresenter *a) {
        alerts << a->messageText();
        a->buttons().first()->click();
    });
    // Shown last, so whatever the window asks for finds the service, the login and the hook in
    // place.
    TQMainWindowController::shared()->window()->show();
}

void TestAlbumFromHome::cleanupTestCase()
{
    // The player is shared and outlives this object, so playback is stopped before the service
    // goes away.
    TQPlayerVC::shared()->stopPlayNow();
}

void TestAlbumFromHome::homeTileToSound()
{
    TQRecommendController *home = TQFirstMenuController::shared()->recommendController();
    QVERIFY(home);
    // The home rows arrive; the album row is one of them.
    TQAlbumCell *albums = nullptr;
    // Both views are made later than the controller, and the inner one is reached through the
    // outer, hence the order of the check.
    QTRY_VERIFY_WITH_TIMEOUT(home->recommendView() && home->recommendView()->recommendView(), 10000);
    TQTableView *table = home->recommendView()->recommendView();
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            // The rows are searched anew on each try, since they arrive over time. A row whose
            // album grid is still empty does not count.
            for (int i = 0; i < table->numberOfRows(); ++i)
                if (auto *cell = qobject_cast<TQAlbumCell *>(table->viewAtRow(i));
                    cell && cell->album()->itemCount() > 0)
                    albums = cell;
            return albums != nullptr;
        }(),
        10000);
    auto *tile = qobject_cast<TQAlbumItem *>(albums->album()->itemAt(0));
    // The id is optional and must be checked before it is read.
    QVERIFY(tile && tile->albumId());
    const qint64 albumId = *tile->albumId();

    albums->album()->selectItem(0);
    const auto &overlays = TQInterfaceSkipManager::shared()->upVcs();
    QVERIFY(!overlays.isEmpty());
    // The cast shares ownership, so the page stays alive to the end of the test.
    auto page = std::dynamic_pointer_cast<TQAlbumDetailVC>(overlays.last());
    QVERIFY(page);
    QTRY_VERIFY_WITH_TIMEOUT(page->albumModel() != nullptr, 10000);
    QCOMPARE(page->albumModel()->albumId, albumId);
    QVERIFY(page->view()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!service.requests("streaming/comment/find_by_album").isEmpty(), 5000);

    auto *disc = qobject_cast<TQDiscItem *>(page->itemAt(0));
    QVERIFY(disc && disc->rowAt(0));
    QTest::mouseClick(disc->rowAt(0), Qt::LeftButton, {}, QPoint(300, 20));
    const auto &queue = TQPlayListInstance::sharedInstance()->songsArr();
    // The whole disc is queued, not just the clicked track. The first row was clicked, so the next
    // check looks at the head of the queue.
    QCOMPARE(queue.size(), disc->rowCount());
    QCOMPARE(queue.first()->musicId, page->albumModel()->cdList.first()->musiclist.first()->musicId);
    QTRY_VERIFY_WITH_TIMEOUT(heardSound(), 20000);
    QVERIFY2(alerts.isEmpty(), qPrintable(alerts.join(", ")));

    if (const QString shot = qEnvironmentVariable("CW_ALBUM_SHOT"); !shot.isEmpty()) {
        QWidget *w = TQMainWindowController::shared()->window();
        QVERIFY(w->grab().save(shot));
        page->detailTop()->optionView()->clickOptionalIndex(TQAlbumDetailVC::Comments);
        // The composer counts as one item besides the comments.
        QCOMPARE(page->numberOfItems(), 1 + int(page->commentFrameModels().size()));
        QString comments = shot;
        // The addition goes before the last dot: "album.png" gives "album-comments.png".
        comments.insert(comments.lastIndexOf(QLatin1Char('.')), QStringLiteral("-comments"));
        QVERIFY(w->grab().save(comments));
    }
}

CW_TEST_MAIN(TestAlbumFromHome)
#include "tst_albumfromhome.moc"
