/*
 * Makes the page on the first call; the heap holder is not deleted, so static destruction leaves
 * the page alone.
 */
#include "songlists/idle/TQMyCollectionVC.h"

#include <mutex>

std::shared_ptr<TQMyCollectionVC> TQMyCollectionVC::shared()
{
    static std::once_flag once;
    static std::shared_ptr<TQMyCollectionVC> *holder = nullptr;
    std::call_once(once, [] { holder = new std::shared_ptr<TQMyCollectionVC>(std::make_shared<TQMyCollectionVC>()); });
    return *holder;
}
