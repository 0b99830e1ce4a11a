// Tween cost per frame: many pieces fly at once when the player pays into a
// building or collects a pile.
#include "engine/core/World.h"
#include "engine/tween/TweenService.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int TweenCount = 10000;

void BM_AdvanceTenThousandMoves(benchmark::State& state) {
    engine::World world;
    auto& tweens = world.GetService<engine::TweenService>();
    for (int i = 0; i < TweenCount; ++i) {
        engine::Transform& t = world.scene().CreateObject("Piece").transform();
        t.SetPosition({static_cast<float>(i), 0, 0});
        // Endless, so every tween stays live however long the run.
        tweens.Move(t, {static_cast<float>(i), 5, 3}, 2).SetLoops(-1, engine::LoopType::Yoyo);
    }
    world.time().deltaTime = 1.0f / 60;
    world.time().unscaledDeltaTime = 1.0f / 60;
    for (auto _ : state) {
        tweens.FrameStep();
    }
    state.SetItemsProcessed(state.iterations() * TweenCount);
}
BENCHMARK(BM_AdvanceTenThousandMoves)->Unit(benchmark::kMillisecond);

// The shape pieces really fly in: a jump joined with a scale and a turn,
// under a parent.
void BM_AdvanceTenThousandJumpSequences(benchmark::State& state) {
    engine::World world;
    auto& tweens = world.GetService<engine::TweenService>();
    engine::Transform& container = world.scene().CreateObject("Container").transform();
    for (int i = 0; i < TweenCount; ++i) {
        engine::Transform& t = world.scene().CreateObject("Piece", &container).transform();
        tweens.Sequence()
            .Append(tweens.LocalJump(t, {1, 0, 1}, 3.3f, 1, 1e6f))
            .Join(tweens.Scale(t, 0.5f, 1e6f))
            .Join(tweens.LocalRotate(t, engine::Vec3{0, 90, 0}, 1e6f));
    }
    world.time().deltaTime = 1.0f / 60;
    for (auto _ : state) {
        tweens.FrameStep();
    }
    state.SetItemsProcessed(state.iterations() * TweenCount);
}
BENCHMARK(BM_AdvanceTenThousandJumpSequences)->Unit(benchmark::kMillisecond);

// Float tweens 0 to 1 with the default out-quad ease, as the HUD fills and fades use.
struct FloatTweens {
    engine::World world;
    engine::TweenService& tweens = world.GetService<engine::TweenService>();
    std::vector<float> values = std::vector<float>(TweenCount, 0.0f);
    engine::GameObject& owner = world.scene().CreateObject("Owner");

    FloatTweens() {
        world.time().deltaTime = 1.0f / 60;
        world.time().unscaledDeltaTime = 1.0f / 60;
    }
    void Start(float duration) {
        for (float& v : values) {
            float* p = &v;
            tweens.To([p] { return *p; }, [p](float x) { *p = x; }, 1.0f, duration, owner);
        }
    }
};

void BM_AdvanceTenThousandFloats(benchmark::State& state) {
    FloatTweens run;
    run.Start(1e6f);
    for (auto _ : state) {
        run.tweens.FrameStep();
    }
    state.SetItemsProcessed(state.iterations() * TweenCount);
}
BENCHMARK(BM_AdvanceTenThousandFloats)->Unit(benchmark::kMillisecond);

// Made, run for 60 frames of a one-second tween, and finished.
void BM_CreateTenThousandFloatsAndRunThemOut(benchmark::State& state) {
    FloatTweens run;
    for (auto _ : state) {
        run.Start(1.0f);
        for (int i = 0; i < 60; ++i) {
            run.tweens.FrameStep();
        }
        benchmark::DoNotOptimize(run.values.back());
    }
    state.SetItemsProcessed(state.iterations() * TweenCount);
}
BENCHMARK(BM_CreateTenThousandFloatsAndRunThemOut)->Unit(benchmark::kMillisecond);

} // namespace
