/*
 * Wraps a C++ coroutine in a handle that owns it and can be moved but not copied. When the
 * coroutine awaits one of the three wait types, that type writes the kind of wait into the promise
 * and suspends; whoever holds the Routine can read the promise to decide when to call resume.
 * Destroying the Routine frees the coroutine's frame, finished or not.
 */
#pragma once

#include <coroutine>
#include <utility>

namespace Platform {

// A routine runs across frames: it is a coroutine that suspends on WaitSeconds,
// NextFrame or EndOfFrame and is resumed by the engine. A component owns its routines
// (Component::startRoutine), so they end with it.
class Routine {
public:
    enum class Wait {
        None,
        Seconds,
        NextFrame,
        EndOfFrame,
    };

    struct promise_type {
        Wait wait { Wait::None };
        double seconds { 0 };
        double wakeAt { 0 };
        long long suspendedFrame { -1 };

        Routine get_return_object()
        {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Calling the coroutine runs none of its body; that starts with the first resume.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Suspending at the end keeps the frame alive, so done() can still be asked and destroy()
        // stays the one place that frees it.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() { }
        void unhandled_exception();
    };

    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h)
        : m_handle(h)
    {
    }
    Routine(Routine&& other) noexcept
        : m_handle(std::exchange(other.m_handle, {}))
    {
    }
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other) {
            destroy();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(Routine const&) = delete;
    Routine& operator=(Routine const&) = delete;
    ~Routine() { destroy(); }

    // An empty or moved-from Routine counts as done, so resume() on it does nothing; promise() has
    // no such check and needs a handle.
    bool done() const { return !m_handle || m_handle.done(); }
    promise_type& promise() const { return m_handle.promise(); }
    void resume() const
    {
        if (!done())
            m_handle.resume();
    }

private:
    void destroy()
    {
        if (m_handle)
            m_handle.destroy();
        m_handle = {};
    }

    Handle m_handle;
};

struct WaitSeconds {
    double seconds;
    // Zero seconds still suspends, so control goes back to the caller of resume() every time.
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept
    {
        h.promise().wait = Routine::Wait::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept { }
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::Wait::NextFrame; }
    void await_resume() const noexcept { }
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::Wait::EndOfFrame; }
    void await_resume() const noexcept { }
};

} // namespace Platform
