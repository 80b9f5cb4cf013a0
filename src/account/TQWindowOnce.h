#pragma once
// One window of a kind: a controller whose window is still open is brought to the front instead
// of being replaced by a new one.
#include "foundation/NSWindowController.h"

#include <memory>

inline bool TQWindowIsOpen(const NSWindowController *controller)
{
    auto *c = const_cast<NSWindowController *>(controller);
    return c && c->isWindowLoaded() && c->window()->isVisible();
}

// Keeps the open window in `slot`, or puts a new controller there; then brings it to the front.
template <class Controller>
Controller *TQShowOneWindow(std::shared_ptr<Controller> &slot)
{
    if (!TQWindowIsOpen(slot.get()))
        slot = std::make_shared<Controller>();
    slot->makeKeyAndOrderFront();
    return slot.get();
}

// The same for a controller made by `make`, which may give none (then nothing is shown).
template <class Controller, class Make>
Controller *TQShowOneWindow(std::shared_ptr<Controller> &slot, Make make)
{
    if (!TQWindowIsOpen(slot.get()))
        slot = make();
    if (slot)
        slot->makeKeyAndOrderFront();
    return slot.get();
}
