// One physics step of a map-sized scene: 300 solid colliders, 40 trigger
// zones and the player walking a circle through them; plus the queries
// mining runs every frame.
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <cmath>

using namespace engine;

namespace {

struct Map {
    World world;
    CharacterController* player = nullptr;
    float angle = 0;

    Map() {
        auto& ground = world.scene().CreateObject("Ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().size = {80, 1, 80};
        for (int i = 0; i < 300; ++i) {
            auto& o = world.scene().CreateObject("Tree");
            o.SetLayer(8);
            o.transform().SetPosition(
                {static_cast<float>(i % 20) * 4 - 38, 1, static_cast<float>(i / 20) * 5 - 36});
            if (i % 2 == 0) {
                o.AddComponent<BoxCollider>().size = {1, 2, 1};
            } else {
                o.AddComponent<SphereCollider>().radius = 0.6f;
            }
        }
        for (int i = 0; i < 40; ++i) {
            auto& z = world.scene().CreateObject("Zone");
            const float a = static_cast<float>(i) * 6.2831853f / 40;
            z.transform().SetPosition({std::cos(a) * 12, 1, std::sin(a) * 12});
            auto& box = z.AddComponent<BoxCollider>();
            box.size = {3, 2, 3};
            box.isTrigger = true;
        }
        auto& p = world.scene().CreateObject("Player");
        p.transform().SetPosition({12, 0.1f, 0});
        player = &p.AddComponent<CharacterController>();
        player->center = {0, 1, 0};
        world.GetService<PhysicsWorld>().FixedStep();
    }

    void Walk() {
        angle += 0.01f;
        // A step along the tangent: 0.01 radians at radius 12 is 0.12 units, which keeps the
        // player on the ring of zones. The small downward part presses it to the ground.
        player->Move({-std::sin(angle) * 0.12f, -0.05f, std::cos(angle) * 0.12f});
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Map map;
    auto& physics = map.world.GetService<PhysicsWorld>();
    for (auto _ : state) {
        map.Walk();
        physics.FixedStep();
    }
    state.SetLabel("300 colliders, 40 triggers, 1 controller");
}
BENCHMARK(BM_PhysicsStep);

void BM_OverlapSphere(benchmark::State& state) {
    Map map;
    Collider* buffer[10];
    for (auto _ : state) {
        // Two trees are in reach, at x = -2 and x = 2 on the row z = -1, so the buffer of 10 never
        // fills.
        benchmark::DoNotOptimize(Physics::OverlapSphere({0, 1, 0}, 3, buffer, 10, LayerMask::Of(8)));
    }
}
BENCHMARK(BM_OverlapSphere);

void BM_Raycast(benchmark::State& state) {
    Map map;
    RaycastHit hit;
    for (auto _ : state) {
        // The ray runs between the tree rows at z = -1 and z = 4 and crosses the whole map without
        // touching a tree, so this times a full-length miss.
        benchmark::DoNotOptimize(Physics::Raycast({-39, 1, 0.5f}, {1, 0, 0}, 80, hit, LayerMask::Of(8)));
    }
}
BENCHMARK(BM_Raycast);

// What one mining search costs when nothing moved: 1,000 colliders stand
// still, so the query reads the collision world without syncing anything.
void BM_OverlapSphereAmongThousandStillColliders(benchmark::State& state) {
    World world;
    for (int i = 0; i < 1000; ++i) {
        auto& o = world.scene().CreateObject("Tree");
        o.SetLayer(8);
        o.transform().SetPosition(
            {static_cast<float>(i % 40) * 2 - 40, 1, static_cast<float>(i / 40) * 2 - 25});
        o.AddComponent<SphereCollider>().radius = 0.6f;
    }
    world.GetService<PhysicsWorld>().FixedStep();
    Collider* buffer[8];
    for (auto _ : state) {
        benchmark::DoNotOptimize(Physics::OverlapSphere({0, 1, 0}, 2, buffer, 8, LayerMask::Of(8)));
    }
}
BENCHMARK(BM_OverlapSphereAmongThousandStillColliders);

} // namespace
