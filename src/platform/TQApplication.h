#pragma once
#include <QApplication>

// The application object of the program and of every test and tool that shows its windows.
// What Qt must know before any application object exists is set by the constructor before
// QApplication's own runs: the web windows' module is opened on first use, long after
// launch, and its web engine needs contexts shared from the start.
class TQApplication : public QApplication
{
public:
    TQApplication(int &argc, char **argv);

private:
    // Sets the attributes and hands back argc, so it can run ahead of the base constructor.
    static int &prepare(int &argc);
};
