// Pool cost of one piece: a spawn that reuses a returned instance, and its
// return.
#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PoolSpawnAndReturn(benchmark::State& state) {
    engine::World world;
    auto& pool = world.GetService<engine::ObjectPool>();
    engine::GameObject& piece = world.templates().CreateObject("Piece");
    world.templates().CreateObject("Model", &piece.transform());
    engine::Transform& container = world.scene().CreateObject("Container").transform();
    pool.Prewarm(piece, 1);
    for (auto _ : state) {
        engine::GameObject& p = pool.Spawn(piece, {1, 2, 3}, engine::math::Identity, &container);
        pool.Despawn(p);
        benchmark::DoNotOptimize(&p);
    }
}
BENCHMARK(BM_PoolSpawnAndReturn);

// A return scheduled and then cancelled by an immediate one, as a piece on
// the ground does when it is picked up.
void BM_PoolDelayedReturnCancelled(benchmark::State& state) {
    engine::World world;
    auto& pool = world.GetService<engine::ObjectPool>();
    engine::GameObject& piece = world.templates().CreateObject("Piece");
    pool.Prewarm(piece, 1);
    // Each step outlives the schedule, so stale entries never pile up.
    world.time().deltaTime = 50;
    for (auto _ : state) {
        engine::GameObject& p = pool.Spawn(piece, {}, engine::math::Identity);
        pool.Despawn(p, 45);
        pool.Despawn(p);
        pool.FrameStep();
    }
}
BENCHMARK(BM_PoolDelayedReturnCancelled);

} // namespace
