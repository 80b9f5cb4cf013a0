#include "platform/TQApplication.h"

int &TQApplication::prepare(int &argc)
{
    // The web engine draws through OpenGL contexts shared with the application's own, which
    // only exist when asked for before the application object is made.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return argc;
}

TQApplication::TQApplication(int &argc, char **argv) : QApplication(prepare(argc), argv)
{
}
