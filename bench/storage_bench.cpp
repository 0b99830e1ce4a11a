// What a frame that saves spends on the preference store: one save of a
// late game's size (its Base64 text) and the frame's end. Immediate: the
// write is committed before the save returns; Inline: the frame's writes
// are committed at its end; Thread: they are handed to the writer thread.
// Between frames the writer catches up untimed, as it does in the 16 ms of a
// real frame.
#include "engine/storage/PreferenceStore.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

enum Mode { Immediate, Inline, Thread };

void BM_FrameSave(benchmark::State& state, Mode mode) {
    const fs::path dir = fs::temp_directory_path() /
                         ("millstead-bench-store-" +
                          std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(dir);
    {
        engine::PreferenceStore store(dir / "prefs.sqlite", mode == Thread
                                                                ? engine::StoreWriter::Kind::Thread
                                                                : engine::StoreWriter::Kind::Inline);
        store.SetFrameWrites(mode != Immediate);
        std::string record(1400, 'A'); // about a late game's save
        int save = 0;
        for (auto _ : state) {
            record[save++ % record.size()] ^= 1;
            store.SetString("saveKey", record);
            store.EndFrame();
            state.PauseTiming();
            store.Flush();
            state.ResumeTiming();
        }
        state.counters["failures"] = store.WriteFailures();
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}
BENCHMARK_CAPTURE(BM_FrameSave, Immediate, Immediate)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FrameSave, Inline, Inline)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FrameSave, Thread, Thread)->Unit(benchmark::kMicrosecond);

} // namespace
