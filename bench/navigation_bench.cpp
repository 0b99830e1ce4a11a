// Building the navigation mesh of a map-sized scene, and one crowd update
// with ten helpers walking between far points.
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshService.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace engine;

namespace {

// Lays out a ground slab, a separate raised slab past its far edge and sixty box trees, then times
// two jobs on that scene: building the mesh over and over, and stepping ten agents across it. Each
// benchmark fills its own world before it asks for the navigation service. The crowd case builds
// the mesh once, outside the timed loop, and keeps sending the agents from one side to the other
// so that they have somewhere to walk.
void BuildMap(World& world) {
    auto& ground = world.scene().CreateObject("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<NavMeshSurface>();
    ground.AddComponent<BoxCollider>().size = {80, 1, 80};
    auto& plateau = world.scene().CreateObject("Plateau");
    plateau.transform().SetPosition({0, 19, 60});
    plateau.AddComponent<NavMeshSurface>();
    plateau.AddComponent<BoxCollider>().size = {40, 1, 30};
    for (int i = 0; i < 60; ++i) {
        auto& o = world.scene().CreateObject("Tree");
        // The remainder picks the column and the integer division the row: tree 23 is in column 3,
        // row 2, so x = 3 * 7 - 32 = -11 and z = 2 * 11 - 30 = -8.
        o.transform().SetPosition(
            {static_cast<float>(i % 10) * 7 - 32, 1, static_cast<float>(i / 10) * 11 - 30});
        o.AddComponent<BoxCollider>().size = {1, 2, 1};
    }
}

void BM_NavMeshBuild(benchmark::State& state) {
    World world;
    BuildMap(world);
    auto& nav = world.GetService<NavMeshService>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(nav.Build());
    }
    state.SetLabel(std::to_string(nav.polygonCount()) + " polygons");
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

void BM_CrowdUpdate(benchmark::State& state) {
    World world;
    BuildMap(world);
    auto& nav = world.GetService<NavMeshService>();
    nav.Build();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 10; ++i) {
        auto& o = world.scene().CreateObject("Helper");
        o.transform().SetPosition({static_cast<float>(i) * 3 - 15, 0, -36});
        agents.push_back(&o.AddComponent<NavMeshAgent>());
        agents.back()->SetDestination({static_cast<float>(i) * 3 - 15, 0, 36});
    }
    // The loop calls FrameStep directly, so the step length is set by hand, once.
    world.time().deltaTime = 1.0f / 60;
    bool north = true;
    for (auto _ : state) {
        nav.FrameStep();
        // The first agent speaks for the group: once it stands still with a path, all ten are sent
        // to the opposite side, wherever they are.
        if (agents[0]->hasPath() && glm::length(agents[0]->velocity()) == 0) {
            north = !north; // arrived: walk back
            for (size_t i = 0; i < agents.size(); ++i) {
                agents[i]->SetDestination({static_cast<float>(i) * 3 - 15, 0, north ? 36.0f : -36.0f});
            }
        }
    }
}
BENCHMARK(BM_CrowdUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
