/*
 * Starts, resumes and frees the coroutines hosted by components. Start runs a routine to its first
 * wait, ResumeReady continues those whose wait is over, and both stop methods only mark entries.
 * Marked, finished and failed frames are freed in Collect, which Start and the stop methods put
 * off while running is above zero, because a routine may stop itself or its host.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

namespace engine {

// Frame times are floats; summed up they drift by a few microseconds.
constexpr double TimeTolerance = 1e-5;

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries) {
        e.top.destroy();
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
    const uint64_t id = nextId++;
    // The entry goes in before the first resume, so a Stop called from inside the routine can find
    // it.
    entries.push_back({id, &host, top, state});
    ++running;
    top.resume();
    --running;
    if (running == 0) {
        Collect();
    }
    return RoutineId{id};
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& e : entries) {
        if (e.id == id.value) {
            e.stopped = true;
        }
    }
    if (running == 0) {
        Collect();
    }
}

void RoutineScheduler::StopHost(const Component& host) {
    for (auto& e : entries) {
        if (e.host == &host) {
            e.stopped = true;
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

void RoutineScheduler::ResumeReady() {
    const auto clock = detail::CurrentRoutineClock();
    ++running;
    // Routines started during this pass were run already; only look at the older ones.
    const size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries[i].stopped || entries[i].top.done() || entries[i].state->failed) {
            continue;
        }
        if (!Ready(*entries[i].state, clock)) {
            continue;
        }
        auto state = entries[i].state; // the entry vector may grow while resuming
        state->wait = detail::WaitKind::None;
        state->current.resume();
    }
    --running;
    Collect();
}

void RoutineScheduler::Collect() {
    for (auto& e : entries) {
        if (e.stopped || e.top.done() || e.state->failed) {
            e.top.destroy();
            // The null handle is the mark that erase_if looks for below.
            e.top = {};
        }
    }
    std::erase_if(entries, [](const Entry& e) { return !e.top; });
}

size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [](const Entry& e) {
        return !e.stopped && !e.top.done() && !e.state->failed;
    }));
}

} // namespace engine
