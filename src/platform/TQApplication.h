#pragma once
#include <QApplication>

// The application object of the program and of every test and tool that shows its windows.
// What Qt must know before any application object exists is set by the constructor before
// QApplication's own runs.
class TQApplication : public QApplication
{
public:
    TQApplication(int &argc, char **argv);

    // The OpenGL context the web engine shares its own with, made when the web windows' module
    // is first opened (long after launch) and before it is loaded; the later calls do nothing.
    static void shareOpenGLContexts();

private:
    // Sets what must be set before the base constructor runs and hands back argc.
    static int &prepare(int &argc);
};
