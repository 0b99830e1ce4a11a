#pragma once
// Runs the routines hosted by the components of one scene.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <vector>

namespace engine {

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine at once up to its first wait.
    RoutineId Start(Component& host, Routine routine);
    void Stop(RoutineId id);
    void StopHost(const Component& host);
    // Resumes every routine whose wait is over.
    void ResumeReady();
    size_t Count() const;

private:
    struct Entry {
        uint64_t id;
        const Component* host;
        Routine::Handle top;
        std::shared_ptr<Routine::State> state;
        bool stopped = false;
    };
    static bool Ready(const Routine::State& s, const detail::RoutineClock& clock);
    void Collect();

    std::vector<Entry> entries;
    uint64_t nextId = 1;
    int running = 0;
};

} // namespace engine
