// The yardstick of the cold-start bench: a bare Qt Widgets main window of the player's size.
// With --share-gl-contexts it asks for shared OpenGL contexts before the application exists,
// to show what that alone costs.
#include <QApplication>
#include <QMainWindow>
#include <cstring>

int main(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--share-gl-contexts") == 0)
            QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1192, 720);
    window.show();
    return QApplication::exec();
}
