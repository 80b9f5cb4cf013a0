/*
 * Opens the shared library that holds the web page windows and hands out windows from its factory.
 * The make functions go through factory(), which loads the library by name on first use and keeps
 * the pointer once a load has worked; loadFrom() searches given folders instead and stores
 * nothing. Both ways end in open(), which turns on OpenGL context sharing before the library comes
 * in. The member window is held in a slot that lasts as long as the process, while the other
 * windows belong to whoever asked for them.
 */
#include "account/TQWebWindows.h"

#include "account/AccountLog.h"
#include "account/TQWindowOnce.h"
#include "foundation/TQTool.h"
#include "platform/TQApplication.h"
#include "platform/TQProgramModule.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace TQWebWindows {

QString moduleFileName()
{
    return QStringLiteral("libcw_web.so");
}

namespace {
TQWebWindowFactory *open(const QString &nameOrPath, QString *why)
{
    // The web engine checks for its shared OpenGL context as it is loaded.
    TQApplication::shareOpenGLContexts();
    return TQProgramModule::open<TQWebWindowFactory>(QFile::encodeName(nameOrPath), TQ_WEB_WINDOW_FACTORY_ENTRY,
                                                     QStringLiteral("web window factory"), why);
}
} // namespace

TQWebWindowFactory *loadFrom(const QStringList &folders, QString *error)
{
    // The reason starts as "not found", which stands if no folder has the file; open() gets the
    // same string, and a failed folder does not end the search.
    QString why = QStringLiteral("%1 not found in %2").arg(moduleFileName(), folders.join(QLatin1String(", ")));
    for (const QString &folder : folders) {
        const QString path = QDir(folder).absoluteFilePath(moduleFileName());
        if (!QFileInfo(path).isFile())
            continue;
        if (TQWebWindowFactory *f = open(path, &why))
            return f;
    }
    if (error)
        *error = why;
    return nullptr;
}

TQWebWindowFactory *loadFromLibraryPath(QString *error)
{
    QString why;
    TQWebWindowFactory *f = open(moduleFileName(), &why);
    if (!f && error)
        *error = why;
    return f;
}

TQWebWindowFactory *factory()
{
    static TQWebWindowFactory *loaded = nullptr;
    if (loaded)
        return loaded;
    QString error;
    loaded = loadFromLibraryPath(&error);
    if (!loaded) {
        // Tried again next time: the module may be put back without a restart.
        qCWarning(cwAccount).noquote() << "web windows unavailable:" << error;
        TQTool::showTextOnlyProgressHUD(QStringLiteral("网页组件加载失败，无法打开此窗口"));
    }
    return loaded;
}

std::shared_ptr<TQWebWindow> makeLoginWebWindow()
{
    TQWebWindowFactory *f = factory();
    return f ? f->makeLoginWebWindow() : nullptr;
}

std::shared_ptr<TQWebWindow> makeRegisterWindow()
{
    TQWebWindowFactory *f = factory();
    return f ? f->makeRegisterWindow() : nullptr;
}

std::shared_ptr<TQWebWindow> makeMemberWindow()
{
    TQWebWindowFactory *f = factory();
    return f ? f->makeMemberWindow() : nullptr;
}

namespace {
// Never destroyed, like the program's other singletons: a window must not go after the
// application object.
std::shared_ptr<TQWebWindow> &memberSlot()
{
    static auto *slot = new std::shared_ptr<TQWebWindow>;
    return *slot;
}
} // namespace

TQWebWindow *showMemberWindow()
{
    // The maker runs only if the slot's window is not open. Its result replaces the closed
    // controller even when null, so a failed load leaves the slot empty.
    return TQShowOneWindow(memberSlot(), makeMemberWindow);
}

} // namespace TQWebWindows
