/*
 * Drives AppDelegate inside the test's own process: the repair of the stored volume, the making of
 * the stream cache folder, a whole launch with its window, and the end of the program when that
 * window closes. Results are read back through the shared settings, user manager and window
 * controller, and from the disk.
 */
#include "TestHome.h"

#include "app/AppDelegate.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQUserManager.h"
#include "platform/NSUserDefaults.h"
#include "platform/audio/FFmpegLibrary.h"
#include "player/TQPlayerVC.h"
#include "player/engine/QXAudioEngine.h"
#include "window/TQMainWindowController.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

// Qt Test runs the slots in the order they are declared, and they share one process, its settings
// and its shared objects. Each therefore sets or clears the stored state that it depends on.
class AppDelegateTest : public QObject
{
    Q_OBJECT
private slots:
    void volumeRepair_data()
    {
        // QVariant and not float or bool, so that a row can also stand for a value that was never
        // stored.
        QTest::addColumn<QVariant>("volume");
        QTest::addColumn<QVariant>("mute");
        QTest::addColumn<float>("expectedVolume");
        QTest::addColumn<bool>("expectedMute");
        QTest::newRow("first launch") << QVariant() << QVariant() << 1.0f << false;
        // Silence with mute on is reset as a pair. The next row shows that mute alone is no reason
        // to: 0.3 keeps both its values.
        QTest::newRow("left at 0 and muted") << QVariant(0.0f) << QVariant(true) << 1.0f << false;
        QTest::newRow("0.3 muted stays") << QVariant(0.3f) << QVariant(true) << 0.3f << true;
        QTest::newRow("0.8 unmuted stays") << QVariant(0.8f) << QVariant(false) << 0.8f << false;
    }
    void volumeRepair()
    {
        QFETCH(QVariant, volume);
        QFETCH(QVariant, mute);
        QFETCH(float, expectedVolume);
        QFETCH(bool, expectedMute);
        auto *d = NSUserDefaults::standardUserDefaults();
        d->setObject(volume, "PlayerVolumn");
        d->setObject(mute, "Mute");
        QVERIFY(d->synchronize());
        AppDelegate::repairPlayerVolume();
        // Compared with a tolerance, as the volume is a float that has been through the settings.
        QVERIFY(qAbs(TQUserManager::shared()->getVolumn() - expectedVolume) < 1e-6f);
        QCOMPARE(TQUserManager::shared()->getMuted(), expectedMute);
    }

    void existingCacheIsLeftAlone()
    {
        const QString cache = TQAppConfig::streamCachePath();
        QVERIFY(QDir().mkpath(cache + "/77"));
        QFile slice(cache + "/77/0000.flac");
        QVERIFY(slice.open(QIODevice::WriteOnly));
        // Four bytes, so the size checked at the end shows that the file was neither emptied nor
        // made anew.
        slice.write("fLaC");
        // Closed first, so that the bytes are on disk before the folder is handled and the size is
        // read.
        slice.close();
        AppDelegate::createStreamCacheFolder();
        QVERIFY(QFile::exists(cache + "/77/0000.flac"));
        QCOMPARE(QFileInfo(cache + "/77/0000.flac").size(), 4);
    }

    void launchShowsTheCentredWindowAndReopenBringsItBack()
    {
        // First launch: nothing stored, no cache folder yet.
        NSUserDefaults::standardUserDefaults()->removeObjectForKey("PlayerVolumn");
        NSUserDefaults::standardUserDefaults()->removeObjectForKey("Mute");
        // Also clears what the cache test left behind; otherwise the folder check below would pass
        // without the launch making one.
        QDir(TQAppConfig::streamCachePath()).removeRecursively();

        AppDelegate delegate;
        delegate.applicationDidFinishLaunching();
        QCOMPARE(delegate.mainWindowController, TQMainWindowController::shared());
        QCOMPARE(TQUserManager::shared()->getVolumn(), 1.0f);
        QCOMPARE(TQUserManager::shared()->getMuted(), false);
        QVERIFY(QFileInfo(TQAppConfig::streamCachePath()).isDir());

        NSWindow *window = delegate.mainWindowController->window();
        // Size and place are checked only once the window system has shown the window.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->title(), QString("Music"));
        // Decoding is opened when the first file plays, not by the launch.
        QVERIFY(!cwaudio::FFmpegLibrary::isLoaded());
        QCOMPARE(window->size(), QSize(1192, 720));
        const QPoint screenCentre = window->screen()->availableGeometry().center();
        // A pixel of play, because QRect rounds its centre to whole pixels: a frame 1192 wide at x
        // = 0 spans 0 to 1191, and its centre is 595 and not 595.5.
        QVERIFY(qAbs(window->frameGeometry().center().x() - screenCentre.x()) <= 1);
        QVERIFY(qAbs(window->frameGeometry().center().y() - screenCentre.y()) <= 1);

        // Launching again brings the same window back.
        window->showMinimized();
        QVERIFY(delegate.applicationShouldHandleReopen(true));
        // Retried, since the window system may restore the window some time after the call
        // returns.
        QTRY_VERIFY(!window->isMinimized());
        QVERIFY(window->isVisible());
        // The same pointer as before: reopening must not build a second window.
        QCOMPARE(delegate.mainWindowController->window(), window);
    }

    // With no menu, tray or dock icon to bring it back, closing the main window ends the
    // program: the event loop returns, as the program's main does, and the sound is stopped.
    void closingTheMainWindowEndsTheProgram()
    {
        // As the program's main sets it: other windows (a login page, a message) may be open.
        QApplication::setQuitOnLastWindowClosed(false);
        AppDelegate delegate;
        delegate.applicationDidFinishLaunching();
        NSWindow *window = delegate.mainWindowController->window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        bool terminated = false;
        // The handler holds local variables by reference, so it is disconnected as soon as the
        // loop returns, before they go out of scope.
        const auto atQuit = connect(qApp, &QCoreApplication::aboutToQuit, this, [&] {
            delegate.applicationWillTerminate();
            terminated = true;
        });
        // Fires once the event loop runs. Closed before exec(), the window's request to quit would
        // come too early to end the loop.
        QTimer::singleShot(0, window, [window] { window->close(); });
        QTimer stillRunning;
        stillRunning.setSingleShot(true);
        // A guard against hanging: if the close does not end the loop within 10 seconds, it ends
        // with 1 and the check of rc fails.
        connect(&stillRunning, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
        stillRunning.start(10000);
        // Qt's own quit on the last closed window is off, so a return of 0 has to come from what
        // the program does on the close.
        const int rc = QApplication::exec();
        disconnect(atQuit);
        QCOMPARE(rc, 0);
        QVERIFY(terminated);
        QVERIFY(!window->isVisible());
        QVERIFY(!TQPlayerVC::shared()->player()->isPlayingOrWaiting());
    }
};

CW_TEST_MAIN(AppDelegateTest)
#include "tst_appdelegate.moc"
