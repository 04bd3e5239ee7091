#pragma once

#include <atomic>
#include <mutex>

// Creates the one instance of T on first use, under a lock, and hands it out
// from then on. The instance is never destroyed: it lives until the process ends.
// T derives from hxsingleton<T> and has a default constructor.
template <typename T>
class hxsingleton
{
public:
    virtual ~hxsingleton() = default;

    // The one T, never null once its constructor succeeded. A constructor that
    // throws stores nothing; the exception reaches the caller and the next call tries again.
    static T *instance()
    {
        T *existing = s_instance.load(std::memory_order_acquire);
        if (existing)
            return existing;
        std::lock_guard<std::mutex> lock(s_mutex);
        existing = s_instance.load(std::memory_order_relaxed);
        if (!existing) {
            existing = new T();
            s_instance.store(existing, std::memory_order_release);
        }
        return existing;
    }

private:
    static std::atomic<T *> s_instance;
    static std::mutex s_mutex;
};

template <typename T>
std::atomic<T *> hxsingleton<T>::s_instance{nullptr};

template <typename T>
std::mutex hxsingleton<T>::s_mutex;
