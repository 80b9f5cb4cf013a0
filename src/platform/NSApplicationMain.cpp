#include "platform/NSApplicationMain.h"

#include "platform/TQApplication.h"
#include "platform/TQSingleInstanceChannel.h"

#include <QApplication>
#include <QTimer>

int NSApplicationMain(int argc, char *argv[], const std::function<std::unique_ptr<NSApplicationDelegate>()> &makeDelegate)
{
    TQApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Music"));
    QApplication::setQuitOnLastWindowClosed(false);

    TQSingleInstanceChannel channel;
    if (!channel.becomePrimary())
        return 0; // the running instance brings its window back

    std::unique_ptr<NSApplicationDelegate> delegate = makeDelegate();
    QObject::connect(&channel, &TQSingleInstanceChannel::reopenRequested, &app, [&delegate] {
        bool visible = false;
        for (QWidget *w : QApplication::topLevelWidgets())
            visible = visible || (w->isVisible() && !w->isMinimized());
        delegate->applicationShouldHandleReopen(visible);
    });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [&delegate] { delegate->applicationWillTerminate(); });
    QTimer::singleShot(0, &app, [&delegate] { delegate->applicationDidFinishLaunching(); });
    const int rc = QApplication::exec();
    return rc;
}
