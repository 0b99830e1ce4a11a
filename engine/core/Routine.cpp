/*
 * Moves control between nested coroutines and records what a suspended one waits for. An awaited
 * child shares its parent's State, whose current handle names the innermost routine, the one to
 * resume. The wait types fill in that same State for the scheduler to test.
 */
#include "engine/core/Routine.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    // After a failure the parent stays suspended and control goes back to whoever called resume.
    if (p.parent && p.state && !p.state->failed) {
        p.state->current = p.parent;
        return p.parent;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // Set before final_suspend is reached, which is how FinalAwaiter knows not to continue the
    // parent.
    if (state) {
        state->failed = true;
    }
    detail::ReportRoutineFailure(std::current_exception());
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle) {
            handle.destroy();
        }
        handle = o.handle;
        o.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle) {
        handle.destroy();
    }
}

std::coroutine_handle<> Routine::await_suspend(Handle parentHandle) noexcept {
    promise_type& child = handle.promise();
    child.state = parentHandle.promise().state;
    child.parent = parentHandle;
    if (child.state) {
        child.state->current = handle;
    }
    // Returning the handle starts the child by symmetric transfer, without growing the stack.
    return handle;
}

namespace {
void Suspend(Routine::Handle h, detail::WaitKind kind, double until) {
    auto& state = *h.promise().state;
    const auto clock = detail::CurrentRoutineClock();
    state.wait = kind;
    state.until = until;
    state.suspendedFrame = clock.frame;
}
} // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    Suspend(h, detail::WaitKind::Scaled, detail::CurrentRoutineClock().scaledTime + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    Suspend(h, detail::WaitKind::Real, detail::CurrentRoutineClock().realTime + seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    Suspend(h, detail::WaitKind::NextFrame, 0);
}

} // namespace engine
