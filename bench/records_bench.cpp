// Encoding and decoding a save-file-like record (nested vectors and maps), as
// every save event does, in its binary and Base64 forms.
#include "engine/records/BinaryRecord.h"
#include "engine/records/GlmRecords.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace bench_records {

// Times turning a made-up save into a record and back, both ways together in binary and in Base64,
// and each way alone in binary. The two data types describe their fields once, in a serialize
// template that serves writing and reading alike. Each benchmark makes the same save before its
// timed loop, so the runs work on equal data and their times can be compared.
enum class EResourceType : int { Wood, Stone, Money, Energy };

struct BuildObjectData {
    int objectType = 0;
    bool isBuild = false;
    int paid = 0;
    int level = 0;
    glm::vec3 position{0.0f};
    // The order of the arguments is the order of the fields in the record, for writing and reading
    // both. Moving one changes the layout, and records made earlier no longer decode correctly.
    template <class Archive> void serialize(Archive& ar, std::uint32_t /*version*/) {
        ar(objectType, isBuild, paid, level, position);
    }
};

struct SaveData {
    std::map<EResourceType, int> resources;
    std::vector<BuildObjectData> buildings;
    std::map<std::string, int> upgrades;
    std::map<int, std::vector<int>> helpers;
    std::vector<std::string> completedTutorialNodes;
    int missionIndex = 0;
    bool haptic = true;
    template <class Archive> void serialize(Archive& ar, std::uint32_t /*version*/) {
        ar(resources, buildings, upgrades, helpers, completedTutorialNodes, missionIndex, haptic);
    }
};

} // namespace bench_records

// The macro specializes a cereal template, so it has to stand at global scope with qualified
// names, after the types and ahead of the code that serializes them.
CEREAL_CLASS_VERSION(bench_records::BuildObjectData, 1);
CEREAL_CLASS_VERSION(bench_records::SaveData, 1);

namespace {

using namespace bench_records;

SaveData MakeSave() {
    SaveData save;
    save.resources = {{EResourceType::Wood, 120},
                      {EResourceType::Stone, 45},
                      {EResourceType::Money, 9800},
                      {EResourceType::Energy, 12}};
    for (int i = 0; i < 30; ++i) {
        // Positional initialization, so the values must follow the member order. Building 4
        // becomes type 4, built, 40 paid, level 0, at (6, 0, -8).
        save.buildings.push_back({i, i % 3 != 0, i * 10, i % 4, {i * 1.5f, 0.0f, -i * 2.0f}});
    }
    save.upgrades = {{"PlayerSpeed", 3}, {"PlayerCapacity", 2}};
    for (int i = 0; i < 7; ++i) {
        save.helpers[i] = {i, i + 1, i + 2};
    }
    save.completedTutorialNodes = {"intro", "first_tree", "first_mill", "first_income", "exchanger"};
    save.missionIndex = 14;
    return save;
}

void BM_EncodeDecodeSave(benchmark::State& state) {
    const SaveData save = MakeSave();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string encoded = engine::EncodeRecord(save);
        SaveData decoded = engine::DecodeRecord<SaveData>(encoded);
        // The save never changes, so the size from the last pass holds for every pass.
        bytes = encoded.size();
        benchmark::DoNotOptimize(decoded);
    }
    state.counters["record_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeDecodeSave);

void BM_Base64EncodeDecodeSave(benchmark::State& state) {
    const SaveData save = MakeSave();
    std::size_t chars = 0;
    for (auto _ : state) {
        const std::string text = engine::ToBase64Record(save);
        SaveData decoded = engine::FromBase64Record<SaveData>(text);
        chars = text.size();
        benchmark::DoNotOptimize(decoded);
    }
    // Base64 spends four characters on every three bytes, so expect about a third more here than
    // in record_bytes.
    state.counters["text_chars"] = static_cast<double>(chars);
}
BENCHMARK(BM_Base64EncodeDecodeSave);

void BM_EncodeSave(benchmark::State& state) {
    const SaveData save = MakeSave();
    for (auto _ : state) {
        std::string encoded = engine::EncodeRecord(save);
        benchmark::DoNotOptimize(encoded);
    }
}
BENCHMARK(BM_EncodeSave);

void BM_DecodeSave(benchmark::State& state) {
    // Encoded once, ahead of the loop, so that only decoding is timed.
    const std::string encoded = engine::EncodeRecord(MakeSave());
    for (auto _ : state) {
        SaveData decoded = engine::DecodeRecord<SaveData>(encoded);
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(BM_DecodeSave);

} // namespace
