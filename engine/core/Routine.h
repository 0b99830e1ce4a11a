#pragma once
// Timed routines as C++20 coroutines:
//     Routine Blink() { co_await WaitForSeconds{0.5f}; ... co_await NextFrame{}; }
//     StartRoutine(Blink());
// A routine may co_await another Routine, which runs to its end first.
// A wait of zero still lasts until the next frame.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>

namespace engine {

namespace detail {
enum class WaitKind { None, NextFrame, Scaled, Real };

struct RoutineClock {
    uint64_t frame;
    double scaledTime;
    double realTime;
};
RoutineClock CurrentRoutineClock();
void ReportRoutineFailure(const std::exception_ptr& error);
} // namespace detail

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct State {
        detail::WaitKind wait = detail::WaitKind::None;
        double until = 0;
        uint64_t suspendedFrame = 0;
        Handle current;
        bool failed = false;
    };

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        std::shared_ptr<State> state;
        Handle parent;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine from another runs it as a sub-routine.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parentHandle) noexcept;
    void await_resume() const noexcept {}

    Handle Release() {
        Handle h = handle;
        handle = {};
        return h;
    }

private:
    Handle handle;
};

// Suspends until this much scaled (game) time has passed.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Suspends until this much real (unscaled) time has passed.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Suspends until the next frame's routine pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

} // namespace engine
