/*
 * Counts and traces, in one counter for all types, the objects that TQLongLived::get() had to make
 * itself.
 */
#include "platform/TQLongLived.h"

#include "platform/TQTrace.h"

namespace {
std::atomic<int> g_madeOnFirstUse{0};
}

void TQLongLivedTrace::madeOnFirstUse(const char *name)
{
    g_madeOnFirstUse.fetch_add(1);
    qCDebug(cwTrace) << "made on first use:" << name;
}

int TQLongLivedTrace::madeOnFirstUseCount()
{
    return g_madeOnFirstUse.load();
}
