#pragma once
// What a long-lived object's shared() answers. The composition root (TQAppObjects, run by the
// application delegate at launch) makes each such object once, in its order, handing it what it
// needs; shared() then answers that object. Code run before the root has made it (a test that
// makes only what it needs, a worker racing the launch) gets one made with its defaults, and the
// trace says "made on first use" with the class's name, so a launch that reaches an object before
// the root made it shows in the trace.
#include <atomic>
#include <memory>
#include <mutex>

namespace TQLongLivedTrace {
void madeOnFirstUse(const char *name);
// Objects made on first use in this process so far.
int madeOnFirstUseCount();
} // namespace TQLongLivedTrace

template <class T> class TQLongLived
{
public:
    // Makes the object with `make` unless one is there already; answers the one there.
    template <class Make> static T *make(Make &&make)
    {
        const std::lock_guard<std::mutex> lock(s_mutex);
        if (T *made = s_object.load(std::memory_order_acquire))
            return made;
        T *made = make();
        s_object.store(made, std::memory_order_release);
        return made;
    }

    // The object made; made now with `make` when none is there yet.
    template <class Make> static T *get(const char *name, Make &&make)
    {
        if (T *made = s_object.load(std::memory_order_acquire))
            return made;
        const std::lock_guard<std::mutex> lock(s_mutex);
        if (T *made = s_object.load(std::memory_order_acquire))
            return made;
        T *made = make();
        s_object.store(made, std::memory_order_release);
        TQLongLivedTrace::madeOnFirstUse(name);
        return made;
    }

    // The object, or null when none is made yet.
    static T *ifMade() { return s_object.load(std::memory_order_acquire); }

private:
    static inline std::atomic<T *> s_object{nullptr};
    static inline std::mutex s_mutex;
};

// The same for a page held by a shared pointer (it is pushed and kept as one): made with its
// default constructor, and never released.
template <class T> class TQLongLivedPage
{
public:
    static std::shared_ptr<T> make() { return *TQLongLived<std::shared_ptr<T>>::make(&create); }
    static std::shared_ptr<T> get(const char *name) { return *TQLongLived<std::shared_ptr<T>>::get(name, &create); }

private:
    static std::shared_ptr<T> *create() { return new std::shared_ptr<T>(std::make_shared<T>()); }
};
