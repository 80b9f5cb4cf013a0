#pragma once
#include "app/TQAppObjects.h"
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
    // What the composition root made for the launch to own (the database opener, the requests'
    // spinner and login alert).
    TQAppObjects::Owned m_owned;
    // Ends the program when the main window closes: there is nothing to bring it back by.
    std::unique_ptr<QObject> m_closeWatcher;
};
