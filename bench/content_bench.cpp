// Loading a wide scene (one object with N children) from its file: parse,
// depth check and build together grow in proportion to N.
#include "engine/core/Content.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path WideScene(int children) {
    const auto file = std::filesystem::temp_directory_path() / ("millstead-wide-" + std::to_string(getpid()) +
                                                                "-" + std::to_string(children) + ".json");
    std::ofstream out(file);
    out << R"({"objects":[{"name":"Root","children":[)";
    for (int i = 0; i < children; ++i) {
        out << (i > 0 ? "," : "") << R"({"name":"c)" << i << R"("})";
    }
    out << "]}]}";
    return file;
}

void BM_LoadWideScene(benchmark::State& state) {
    const int children = static_cast<int>(state.range(0));
    const auto file = WideScene(children);
    engine::World world{{.contentDir = std::filesystem::temp_directory_path()}};
    for (auto _ : state) {
        engine::Scene scene(&world, false);
        world.content().LoadScene(scene, file);
        benchmark::DoNotOptimize(scene.objectCount());
    }
    state.SetComplexityN(children);
    std::filesystem::remove(file);
}
BENCHMARK(BM_LoadWideScene)
    ->RangeMultiplier(3)
    ->Range(10'000, 90'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
