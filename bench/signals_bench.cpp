// Signal dispatch cost: the game dispatches a few signals per frame with a
// handful of listeners each.
#include "engine/signals/SignalHub.h"

#include <benchmark/benchmark.h>

namespace {

// Times sending a signal to ten listeners through a kept reference, through a fresh hub lookup
// each time, and with an owner attached to each listener, plus a send that nobody hears. The
// signal structs are empty and serve as the type by which the hub finds a signal. Because the hub
// is shared by all these benchmarks, each one resets it before it starts.
enum class EResourceType { Wood, Stone, Money };
struct BenchResourcesChangedSignal : engine::Signal<EResourceType> {};
struct BenchOwnedSignal : engine::Signal<EResourceType> {};
struct BenchAddSignal : engine::Signal<int, bool> {};

void BM_DispatchTenListeners(benchmark::State& state) {
    // The library may run this function several times to settle on an iteration count, and each
    // run adds ten listeners of its own.
    engine::SignalHub::Reset();
    auto& signal = engine::SignalHub::Get<BenchResourcesChangedSignal>();
    int sum = 0;
    for (int i = 0; i < 10; ++i) {
        signal.AddListener([&sum, i](EResourceType type) { sum += static_cast<int>(type) + i; });
    }
    for (auto _ : state) {
        signal.Dispatch(EResourceType::Stone);
        benchmark::DoNotOptimize(sum);
    }
    // Counts listener calls, not dispatches, so the reported rate is per listener.
    state.SetItemsProcessed(state.iterations() * 10);
    // The listeners hold a reference to the local sum, so the hub is reset while sum still exists.
    engine::SignalHub::Reset();
}
BENCHMARK(BM_DispatchTenListeners);

// As game code writes it: look the signal up in the hub at every dispatch.
void BM_HubGetAndDispatchTenListeners(benchmark::State& state) {
    engine::SignalHub::Reset();
    int sum = 0;
    for (int i = 0; i < 10; ++i) {
        engine::SignalHub::Get<BenchResourcesChangedSignal>().AddListener(
            [&sum, i](EResourceType type) { sum += static_cast<int>(type) + i; });
    }
    for (auto _ : state) {
        engine::SignalHub::Get<BenchResourcesChangedSignal>().Dispatch(EResourceType::Wood);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 10);
    engine::SignalHub::Reset();
}
BENCHMARK(BM_HubGetAndDispatchTenListeners);

void BM_DispatchTenOwnedListeners(benchmark::State& state) {
    engine::SignalHub::Reset();
    auto& signal = engine::SignalHub::Get<BenchOwnedSignal>();
    // Held until the function returns, so the owner is alive at every dispatch.
    auto owner = std::make_shared<int>(0);
    int sum = 0;
    for (int i = 0; i < 10; ++i) {
        signal.AddListener([&sum, i](EResourceType type) { sum += static_cast<int>(type) + i; }, owner);
    }
    for (auto _ : state) {
        signal.Dispatch(EResourceType::Money);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 10);
    engine::SignalHub::Reset();
}
BENCHMARK(BM_DispatchTenOwnedListeners);

// The lookup is inside the loop, so its cost is part of the result.
void BM_DispatchNoListener(benchmark::State& state) {
    engine::SignalHub::Reset();
    for (auto _ : state) {
        engine::SignalHub::Get<BenchAddSignal>().Dispatch(5, false);
    }
}
BENCHMARK(BM_DispatchNoListener);

} // namespace
