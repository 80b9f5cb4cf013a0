#pragma once
#include "controls/TQRequestFeedback.h"
#include "platform/NSApplicationDelegate.h"

#include <QObject>

#include <memory>
#include <thread>

class TQMainWindowController;

class AppDelegate : public NSApplicationDelegate
{
public:
    void applicationDidFinishLaunching() override;
    bool applicationShouldHandleReopen(bool hasVisibleWindows) override;
    void applicationWillTerminate() override;

    // The launch steps, in the order applicationDidFinishLaunching runs them.
    static void repairPlayerVolume();
    static void createStreamCacheFolder();

    TQMainWindowController *mainWindowController = nullptr;

private:
    // The spinner and the login alert of the service requests.
    std::unique_ptr<TQRequestFeedback> m_requestFeedback;
    // Ends the program when the main window closes: there is nothing to bring it back by.
    std::unique_ptr<QObject> m_closeWatcher;
    // Opens the database while the window is built (see applicationDidFinishLaunching).
    std::jthread m_databaseOpening;
};
