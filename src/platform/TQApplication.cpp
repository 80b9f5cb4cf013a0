#include "platform/TQApplication.h"
#include "platform/TQWidgetMap.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QOpenGLContext>
#include <QTranslator>

// Qt's GUI library exports these (declared in one of its private headers): the context every
// later one is shared with, the one Qt itself makes when asked at start-up.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();

int &TQApplication::prepare(int &argc)
{
    // The web engine's scene graph draws through OpenGL (chosen here by variable: the program
    // links no Qt Quick). Its shared context is not asked for here: with a software renderer
    // making it costs about as much as a whole bare window's start, and only the web windows
    // need it (shareOpenGLContexts).
    if (!qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        qputenv("QSG_RHI_BACKEND", "opengl");
    return argc;
}

TQApplication::TQApplication(int &argc, char **argv) : QApplication(prepare(argc), argv)
{
    // The program speaks Chinese: Qt's own dialogs and buttons (the folder chooser) too.
    auto *qtTranslator = new QTranslator(this);
    if (qtTranslator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qtTranslator);
    TQWidgetMap::startIfAsked(this);
}

void TQApplication::shareOpenGLContexts()
{
    // A program that links the web engine has it made as the application object is built.
    if (qt_gl_global_share_context())
        return;
    auto *context = new QOpenGLContext;
    context->create();
    qt_gl_set_global_share_context(context);
    // Gone before the window system connection it was made on.
    qAddPostRoutine([] {
        delete qt_gl_global_share_context();
        qt_gl_set_global_share_context(nullptr);
    });
}
