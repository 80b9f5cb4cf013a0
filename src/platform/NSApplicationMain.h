#pragma once
#include "platform/NSApplicationDelegate.h"

#include <functional>
#include <memory>

// The application main function: makes the application object, keeps it to one instance,
// creates the delegate, tells it when launching has finished and runs the event loop until the
// user quits. Closing the last window does not quit.
int NSApplicationMain(int argc, char *argv[], const std::function<std::unique_ptr<NSApplicationDelegate>()> &makeDelegate);
