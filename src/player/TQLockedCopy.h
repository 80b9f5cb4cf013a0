#pragma once
#include <mutex>

// A copy of a field that other threads write, read under the mutex that guards it.
template <class T> T lockedCopy(std::mutex &mutex, const T &field)
{
    std::lock_guard<std::mutex> lock(mutex);
    return field;
}
