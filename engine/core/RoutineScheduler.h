#pragma once
// Runs the routines hosted by the components of one scene.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SlotTable.h"

#include <memory>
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
    // Gone at once; its frame is freed once no routine runs.
    void Stop(RoutineId id);
    void StopHost(const Component& host);
    // Started and not yet stopped, ended or failed. A routine that ends
    // during a pass is gone when the pass is over.
    bool Alive(RoutineId id) const { return table.Alive(id); }
    // Resumes every routine whose wait is over.
    void ResumeReady();
    size_t Count() const;

private:
    struct Entry {
        const Component* host = nullptr;
        std::shared_ptr<Routine::State> state;
    };
    struct Started {
        RoutineId id;
        Routine::Handle top;
    };
    static bool Ready(const Routine::State& s, const detail::RoutineClock& clock);
    bool Over(const Started& s) const;
    void Collect();

    SlotTable<Routine, Entry> table;
    std::vector<Started> order; // resumed in the order they started
    int running = 0;
};

} // namespace engine
