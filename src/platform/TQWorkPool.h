#pragma once
#include <QThreadPool>

// The pool for the program's own background work. Qt's painting splits large fills and image
// conversions over the global pool and waits for those parts on the painting thread, so work
// that may run long stays off it: on a machine of two cores, a read of thousands of list entries
// on the global pool held the window's painting until the read ended.
class TQWorkPool
{
public:
    // Made by the composition root (TQAppObjects), owned by the application object.
    static QThreadPool *make();
    static QThreadPool *shared();
};
