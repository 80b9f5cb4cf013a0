#pragma once
#include "platform/NSApplicationDelegate.h"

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
};
