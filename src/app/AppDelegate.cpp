#include "app/AppDelegate.h"

#include "db/TQDBHelper.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQCacheCleaner.h"
#include "foundation/TQUserManager.h"
#include "window/TQMainWindowController.h"

#include <QDir>
#include <QThreadPool>

void AppDelegate::applicationDidFinishLaunching()
{
    repairPlayerVolume();
    createStreamCacheFolder();
    mainWindowController = TQMainWindowController::shared();
    NSWindow *window = mainWindowController->window();
    window->center();
    // Brought to the front without taking the keyboard focus.
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    window->show();
    window->raise();
    window->setAttribute(Qt::WA_ShowWithoutActivating, false);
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
    QDir().mkpath(TQAppConfig::streamCachePath());
    // Partial slices of the last run and what is over the caches' size go, off the main thread.
    QThreadPool::globalInstance()->start([] { TQCacheCleaner::shared()->cleanAtStartup(); });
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
    // Writes still on the database's writer thread (a play queue just replaced) are finished.
    if (auto q = TQDBHelper::shared()->queue())
        q->waitForBackground();
}
