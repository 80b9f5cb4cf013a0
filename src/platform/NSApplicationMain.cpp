#include "platform/NSApplicationMain.h"
#include "platform/TQWorkPool.h"

#include "platform/TQApplication.h"
#include "platform/TQSingleInstanceChannel.h"
#include "platform/TQTerminationSignals.h"

#include <QApplication>
#include <QDBusConnection>
#include <QThreadPool>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>

std::jthread startReadingFontConfiguration()
{
    // Reading the font configuration (dozens of files) is most of what the window's first line
    // of text costs. It needs nothing of Qt, so it is read on a thread of its own while Qt loads
    // its platform; Qt's own call later finds it made.
    return std::jthread([] { FcInit(); });
}

void startConnectingSessionBus()
{
    // The accessibility bridge connects to the session bus at the first change of a widget it
    // hears of, and waits for it there (longer where the bus has to be started first). Asked
    // for now on a worker thread, the connection is made while the window is being built.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        TQWorkPool::shared()->start([] { QDBusConnection::sessionBus(); });
}

int NSApplicationMain(int argc, char *argv[],
                      const std::function<std::unique_ptr<NSApplicationDelegate>()> &makeDelegate)
{
    const std::jthread fontConfiguration = startReadingFontConfiguration();
    TQApplication app(argc, argv);
    startConnectingSessionBus();
    QApplication::setApplicationName(QStringLiteral("Music"));
    QApplication::setQuitOnLastWindowClosed(false);

    // The lock decides now; later launches are listened for once the window is shown.
    TQSingleInstanceChannel channel;
    if (!channel.becomePrimary(TQSingleInstanceChannel::Listen::Later))
        return 0; // the running instance brings its window back

    TQTerminationSignals::quitOnRequest();
    std::unique_ptr<NSApplicationDelegate> delegate = makeDelegate();
    QObject::connect(&channel, &TQSingleInstanceChannel::reopenRequested, &app, [&delegate] {
        bool visible = false;
        for (QWidget *w : QApplication::topLevelWidgets())
            visible = visible || (w->isVisible() && !w->isMinimized());
        delegate->applicationShouldHandleReopen(visible);
    });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [&delegate, &channel] {
        // A launch from now on waits for this process to end, and then takes over.
        channel.beginEnding();
        delegate->applicationWillTerminate();
    });
    // Launching has finished once the application object stands and is the one instance: the
    // window is built and shown at once, ahead of the event loop, whose start would first wait
    // for the accessibility bridge's session bus.
    delegate->applicationDidFinishLaunching();
    channel.startListening();
    const int rc = QApplication::exec();
    // All is stored. What still runs (an open that the disk does not answer, a download, a
    // library scan) is left to end with the process, not waited for; the channel's lock goes
    // only with the process.
    std::fflush(nullptr);
    std::_Exit(rc);
}
