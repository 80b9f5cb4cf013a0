#pragma once
// The windows that show service web pages (login, register, member) live in a module of their
// own, opened on first use: a launch then loads no web engine. The rest of the program knows
// them only through these interfaces.
#include "foundation/TQWindowController.h"

#include <QStringList>
#include <QUrl>
#include <memory>

class TQWebWindow : public TQWindowController
{
public:
    // Loads the page with a plain GET (and the stored cookies of its host).
    virtual void loadUrl(const QUrl &url) = 0;
    virtual void makeKeyAndOrderFront() = 0;

protected:
    using TQWindowController::TQWindowController;
};

class TQWebWindowFactory
{
public:
    virtual ~TQWebWindowFactory() = default;
    virtual std::shared_ptr<TQWebWindow> makeLoginWebWindow() = 0;
    virtual std::shared_ptr<TQWebWindow> makeRegisterWindow() = 0;
    virtual std::shared_ptr<TQWebWindow> makeMemberWindow() = 0;
};

namespace TQWebWindows {

// The module's factory, loaded on first use through the program's library path; null, after a
// toast saying so, when the module cannot be loaded.
TQWebWindowFactory *factory();
// Loads the module from the first folder that holds it; null with the reason in `error` if none.
TQWebWindowFactory *loadFrom(const QStringList &folders, QString *error);
// Loads the module by name from the folders the program's run path names: installed, the
// module's folder relative to the program's; in the build tree, the folder it is built in.
TQWebWindowFactory *loadFromLibraryPath(QString *error);
// New windows of the module; null (after the toast) when it cannot be loaded.
std::shared_ptr<TQWebWindow> makeLoginWebWindow();
std::shared_ptr<TQWebWindow> makeRegisterWindow();
std::shared_ptr<TQWebWindow> makeMemberWindow();
// The program's one member window, whichever entry opens it: an open one comes to the front
// (its page and any payment under way stay), otherwise a new one opens. Null when the module
// cannot be loaded.
TQWebWindow *showMemberWindow();
// "libcw_web.so" on this system.
QString moduleFileName();

} // namespace TQWebWindows

// The module's one exported entry point.
extern "C" {
using TQWebWindowFactoryEntry = TQWebWindowFactory *(*)();
}
#define TQ_WEB_WINDOW_FACTORY_ENTRY "cw_webWindowFactory"
