// One frame of the main loop with 1,000 objects of three components each.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

namespace {

// Spin, Follow and Step each use a different phase of the frame and do almost nothing in it, so
// the figure is mostly the cost of the loop itself.
struct Spin : engine::Component {
    float angle = 0;
    void Update() override { angle += engine::Time::deltaTime(); }
};

struct Follow : engine::Component {
    float x = 0;
    void LateUpdate() override { x += 1; }
};

struct Step : engine::Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

void BM_FrameWith1000Objects(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 1000; ++i) {
        auto& o = world.scene().CreateObject("o");
        o.AddComponent<Spin>();
        o.AddComponent<Follow>();
        o.AddComponent<Step>();
    }
    // One frame runs untimed so that first-frame work stays out of the measurement.
    world.Tick(1.0f / 60);
    for (auto _ : state) {
        world.Tick(1.0f / 60);
    }
    // 1000 objects times 3 components makes 3000 items a frame.
    state.SetItemsProcessed(state.iterations() * 3000);
}
BENCHMARK(BM_FrameWith1000Objects)->Unit(benchmark::kMicrosecond);

} // namespace
