#pragma once
#include "platform/NSApplicationDelegate.h"

#include <functional>
#include <memory>
#include <thread>

// The application main function: makes the application object, keeps it to one instance,
// creates the delegate, tells it when launching has finished and runs the event loop until the
// user quits (or the program is asked to end), then ends the process once the delegate has
// stored what it holds. Closing the last window does not quit. Returns only when another
// instance runs.
int NSApplicationMain(int argc, char *argv[],
                      const std::function<std::unique_ptr<NSApplicationDelegate>()> &makeDelegate);

// What the launch starts on threads of its own ahead of the window (the font configuration,
// before the application object; the session bus, after it). The cold start bench's phases
// start them as the program does.
std::jthread startReadingFontConfiguration();
void startConnectingSessionBus();
