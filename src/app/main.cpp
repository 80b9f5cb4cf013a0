/*
 * Starts the application, passing a factory that makes its AppDelegate.
 */
#include "app/AppDelegate.h"
#include "platform/NSApplicationMain.h"

int main(int argc, char *argv[])
{
    return NSApplicationMain(argc, argv, [] { return std::make_unique<AppDelegate>(); });
}
