#include "platform/TQFreedMemory.h"
#include "platform/TQWorkPool.h"

#include <QThreadPool>

#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace TQFreedMemory {

void giveBackSoon()
{
#if defined(__GLIBC__)
    // One hand-back covers everything freed before it starts: a request while one is waiting
    // to start adds nothing.
    static std::atomic<bool> asked{false};
    if (asked.exchange(true))
        return;
    TQWorkPool::shared()->start([] {
        asked = false;
        malloc_trim(0);
    });
#endif
}

} // namespace TQFreedMemory
