#include "account/TQWebWindows.h"

#include "account/TQWindowOnce.h"
#include "foundation/TQTool.h"
#include "platform/TQApplication.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace TQWebWindows {

QString moduleFileName()
{
    return QStringLiteral("libcw_web.so");
}

QStringList moduleFolders()
{
    QStringList folders{QCoreApplication::applicationDirPath()};
#ifdef CW_WEB_MODULE_DIR
    // Tests and tools of the build tree run from folders of their own.
    folders << QStringLiteral(CW_WEB_MODULE_DIR);
#endif
    return folders;
}

TQWebWindowFactory *loadFrom(const QStringList &folders, QString *error)
{
    QString why = QStringLiteral("%1 not found in %2").arg(moduleFileName(), folders.join(QLatin1String(", ")));
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(moduleFileName());
        if (!QFileInfo(path).isFile())
            continue;
        // The web engine checks for its shared OpenGL context as it is loaded.
        TQApplication::shareOpenGLContexts();
        // Never unloaded: its windows and their pages live until the program ends.
        auto *library = new QLibrary(path);
        library->setLoadHints(QLibrary::PreventUnloadHint);
        if (!library->load()) {
            why = library->errorString();
            delete library;
            continue;
        }
        const auto entry = reinterpret_cast<TQWebWindowFactoryEntry>(library->resolve(TQ_WEB_WINDOW_FACTORY_ENTRY));
        if (TQWebWindowFactory *f = entry ? entry() : nullptr)
            return f;
        why = QStringLiteral("%1 has no web window factory").arg(path);
        library->unload();
        delete library;
    }
    if (error)
        *error = why;
    return nullptr;
}

TQWebWindowFactory *factory()
{
    static TQWebWindowFactory *loaded = nullptr;
    if (loaded)
        return loaded;
    QString error;
    loaded = loadFrom(moduleFolders(), &error);
    if (!loaded) {
        // Tried again next time: the module may be put back without a restart.
        qWarning().noquote() << "web windows unavailable:" << error;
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
    return TQShowOneWindow(memberSlot(), makeMemberWindow);
}

} // namespace TQWebWindows
