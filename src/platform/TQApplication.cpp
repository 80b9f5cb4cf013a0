#include "platform/TQApplication.h"
#include "platform/TQWidgetMap.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int &TQApplication::prepare(int &argc)
{
    // The web engine draws through OpenGL contexts shared with the application's own, which
    // only exist when asked for before the application object is made; its scene graph must
    // draw through OpenGL too (chosen here by variable: the program links no Qt Quick).
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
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
