#pragma once
// One window of a kind: a controller whose window is still open is brought to the front instead
// of being replaced by a new one.
#include "foundation/NSWindowController.h"

#include <QApplication>
#include <memory>

inline bool TQWindowIsOpen(const NSWindowController *controller)
{
    auto *c = const_cast<NSWindowController *>(controller);
    return c && c->isWindowLoaded() && c->window()->isVisible();
}

// Qt ignores a window's activation while a popup (menu, popover) is open: the popup goes first,
// as it would on the user's click in another window.
inline void TQEndPopups()
{
    for (QWidget *p = QApplication::activePopupWidget(), *last = nullptr; p && p != last;
         last = p, p = QApplication::activePopupWidget())
        p->close();
}

// Keeps the open window in `slot`, or puts a new controller there; then brings it to the front.
template <class Controller> Controller *TQShowOneWindow(std::shared_ptr<Controller> &slot)
{
    if (!TQWindowIsOpen(slot.get()))
        slot = std::make_shared<Controller>();
    TQEndPopups();
    slot->makeKeyAndOrderFront();
    return slot.get();
}

// The same for a controller made by `make`, which may give none (then nothing is shown).
template <class Controller, class Make> Controller *TQShowOneWindow(std::shared_ptr<Controller> &slot, Make make)
{
    if (!TQWindowIsOpen(slot.get()))
        slot = make();
    if (slot) {
        TQEndPopups();
        slot->makeKeyAndOrderFront();
    }
    return slot.get();
}
