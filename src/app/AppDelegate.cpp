#include "app/AppDelegate.h"
#include "app/TQAppObjects.h"
#include "platform/TQWorkPool.h"

#include "db/TQDBHelper.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQCacheCleaner.h"
#include "foundation/TQUserManager.h"
#include "platform/TQPrivateFolder.h"
#include "window/TQMainWindowController.h"

#include "platform/NSUserDefaults.h"
#include "player/TQPlaybackSession.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QThreadPool>

namespace {
class CloseWatcher : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Queued: the window finishes its own close first.
        if (event->type() == QEvent::Close)
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void AppDelegate::applicationDidFinishLaunching()
{
    // What the launch stores (a repaired volume) is written once the window is shown.
    const NSUserDefaults::HeldWrites writtenWhenShown;
    // The long-lived objects, in their order; the database opens beside the window's build.
    TQMainWindowController *controller = TQAppObjects::make(m_owned);
    repairPlayerVolume();
    createStreamCacheFolder();
    mainWindowController = controller;
    NSWindow *window = mainWindowController->window();
    window->center();
    // Brought to the front without taking the keyboard focus.
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    window->show();
    window->raise();
    window->setAttribute(Qt::WA_ShowWithoutActivating, false);
    if (!m_closeWatcher) {
        m_closeWatcher = std::make_unique<CloseWatcher>();
        window->installEventFilter(m_closeWatcher.get());
    }
}

void AppDelegate::repairPlayerVolume()
{
    TQUserManager *store = TQUserManager::shared();
    // A volume left at 0 (or never stored) would make the player look broken: start at full, unmuted.
    if (store->getVolumn() == 0.0f) {
        store->saveVolumn(1.0f);
        store->saveMute(false);
    }
}

void AppDelegate::createStreamCacheFolder()
{
    // Not checked: slice writers create the folder again with their own sub-folders.
    TQPrivateFolder::make(TQAppConfig::streamCachePath());
    // Partial slices of the last run and what is over the caches' size go, off the main thread.
    TQWorkPool::shared()->start([] { TQCacheCleaner::shared()->cleanAtStartup(); });
}

bool AppDelegate::applicationShouldHandleReopen(bool)
{
    if (!mainWindowController)
        return true;
    NSWindow *window = mainWindowController->window();
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
    return true;
}

void AppDelegate::applicationWillTerminate()
{
    // The sound ends with the program; the queue and history were written as they changed, but
    // changes may still wait on the database's thread (for their turn, or for another program's
    // lock to go), the scan's last writes in their batch, and the settings in memory. The wait
    // for the database is bounded: a file locked elsewhere must not keep the process alive.
    if (mainWindowController)
        TQPlaybackSession::shared()->stopPlayNow();
    if (auto queue = TQDBHelper::shared()->queue())
        queue->finishPending(TQDatabaseQueue::kExitBound);
    NSUserDefaults::standardUserDefaults()->synchronize();
}
