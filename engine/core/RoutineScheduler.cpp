#include "engine/core/RoutineScheduler.h"

#include <algorithm>

namespace engine {

// Frame times are floats; summed up they drift by a few microseconds.
constexpr double TimeTolerance = 1e-5;

RoutineScheduler::~RoutineScheduler() {
    for (Started& s : order) {
        s.top.destroy();
    }
}

RoutineId RoutineScheduler::Start(Component& host, Routine routine) {
    Routine::Handle top = routine.Release();
    if (!top) {
        return {};
    }
    auto state = std::make_shared<Routine::State>();
    state->current = top;
    top.promise().state = state;
    const RoutineId id = table.Add(Entry{&host, state});
    order.push_back({id, top});
    ++running;
    top.resume();
    --running;
    if (running == 0) {
        Collect();
    }
    return id;
}

void RoutineScheduler::Stop(RoutineId id) {
    table.Free(id);
    if (running == 0) {
        Collect();
    }
}

void RoutineScheduler::StopHost(const Component& host) {
    for (const Started& s : order) {
        if (const Entry* e = table.Resolve(s.id); e != nullptr && e->host == &host) {
            table.Free(s.id);
        }
    }
    if (running == 0) {
        Collect();
    }
}

bool RoutineScheduler::Ready(const Routine::State& s, const detail::RoutineClock& clock) {
    // A wait begun in frame 7 is refused for the rest of frame 7, even one of zero seconds, and
    // can end in frame 8 at the earliest.
    if (clock.frame <= s.suspendedFrame) {
        return false;
    }
    switch (s.wait) {
    case detail::WaitKind::None:
    case detail::WaitKind::NextFrame:
        return true;
    case detail::WaitKind::Scaled:
        // With until at 2.0, a clock reading 1.999995 already counts as reached.
        return clock.scaledTime + TimeTolerance >= s.until;
    case detail::WaitKind::Real:
        return clock.realTime + TimeTolerance >= s.until;
    }
    return false;
}

// Stopped, ended or failed.
bool RoutineScheduler::Over(const Started& s) const {
    const Entry* e = table.Resolve(s.id);
    return e == nullptr || s.top.done() || e->state->failed;
}

void RoutineScheduler::ResumeReady() {
    const auto clock = detail::CurrentRoutineClock();
    ++running;
    // Routines started during this pass were run already; only look at the older ones.
    const size_t count = order.size();
    for (size_t i = 0; i < count; ++i) {
        if (Over(order[i])) {
            continue;
        }
        // Copied: the table may grow while resuming.
        std::shared_ptr<Routine::State> state = table.Resolve(order[i].id)->state;
        if (!Ready(*state, clock)) {
            continue;
        }
        state->wait = detail::WaitKind::None;
        state->current.resume();
    }
    --running;
    Collect();
}

void RoutineScheduler::Collect() {
    for (Started& s : order) {
        if (Over(s)) {
            s.top.destroy();
            s.top = {};
            table.Free(s.id);
        }
    }
    std::erase_if(order, [](const Started& s) { return !s.top; });
}

size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(
        std::count_if(order.begin(), order.end(), [this](const Started& s) { return !Over(s); }));
}

} // namespace engine
