// Whole-game frames on the shipped map: a new game, and a late game with
// every site built and every helper bought (the save is made with the game's
// own records), per frame and over a simulated hour; and the start-up from
// that late save: with the navigation cache, with only the mesh baked with
// the content, and with neither; and what an idle object (a tree nobody
// touches) adds to a frame; the late game with its helpers at work, and with
// more characters (8 to 64), standing and working.
//
// Under callgrind (bench/instructions) the measured frames of each benchmark
// are counted apart from its set-up: the counts are zeroed where they begin
// and written out, with the number of frames, where they end.
#include "construction/BuildComponent.h"
#include "construction/IncomeComponent.h"
#include "construction/MillComponent.h"
#include "engine/core/Content.h"
#include "engine/core/DataDirectory.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Required.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshService.h"
#include "engine/records/BinaryRecord.h"
#include "engine/services/Analytics.h"
#include "engine/signals/SignalHub.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/Bootstrap.h"
#include "game/GameTypes.h"
#include "model/GameData.h"
#include "model/GameSession.h"
#include "model/PlayerData.h"
#include "player/PlayerComponent.h"
#include "resources/HelperComponent.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define MILL_CALLGRIND 1
#endif

namespace fs = std::filesystem;

namespace {

constexpr float Frame = 1.0f / 60;

// A private data directory (save, preference store, event log) for one run.
class DataFolder {
public:
    explicit DataFolder(const char* name) {
        RegisterGameTypes();
        engine::Log::SetQuiet(true);
        path = fs::temp_directory_path() /
               (std::string("millstead-bench-") + name + "-" +
                std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(path);
        engine::SetDataDirectory(path);
        engine::NavMeshService::SetCacheFolder(path);
        engine::PreferenceStore::SetCurrent(std::make_unique<engine::PreferenceStore>(path / "prefs.sqlite"));
        engine::Analytics::Reset();
        engine::Analytics::SetLogPath(path / "events.jsonl");
        engine::SignalHub::Reset();
    }
    ~DataFolder() {
        engine::SignalHub::Reset();
        engine::Analytics::Reset();
        engine::PreferenceStore::SetCurrent(nullptr);
        engine::SetDataDirectory({});
        engine::NavMeshService::SetCacheFolder({});
        // MILLSTEAD_KEEP_BENCH_DATA=1 keeps the folder (its late save can start the window game).
        if (const char* keep = std::getenv("MILLSTEAD_KEEP_BENCH_DATA"); keep != nullptr && *keep != 0) {
            std::fprintf(stderr, "bench data kept in %s\n", path.c_str());
            return;
        }
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

std::unique_ptr<engine::World> StartGame() {
    engine::SignalHub::Reset();
    auto world = std::make_unique<engine::World>();
    world->LoadSceneNow("scenes/main.json");
    world->Tick(Frame);
    return world;
}

// Every site built, every mill at its top level, every helper bought, every
// mission and tutorial done: saved for the next start. The sites are the ones
// the shipped map has.
void SaveLateGame() {
    PlayerData stored;
    stored.firstLaunchCompleted = true;
    stored.wiresTutor = false;
    stored.firstExchange = false;
    stored.tutorCompleted = true;
    stored.missionIndex = 1000;
    {
        auto world = StartGame();
        world->Tick(Frame);
        const GameData& game = *SessionGameData();
        for (const auto& build : game.buildComponents) {
            stored.buildData.GetObjectData(build->Type()).Build();
        }
        for (const auto& mill : game.millComponents) {
            while (stored.upgradeData.GetMillLevel(mill->ObjectType) < 5) {
                stored.upgradeData.AddMillLevel(mill->ObjectType);
            }
        }
        for (const auto& income : game.incomeComponents) {
            stored.helpersData.GetObjectData(income->ObjectType).Buy();
        }
    }
    engine::SignalHub::Reset();
    engine::PreferenceStore::Current().SetString("saveKey", engine::ToBase64Record(stored));
}

// The measured part of a benchmark, for bench/instructions: a no-op unless
// run under callgrind.
class Counted {
public:
    explicit Counted(std::string name) : label(std::move(name)) {
#ifdef MILL_CALLGRIND
        CALLGRIND_ZERO_STATS;
#endif
    }
    // Leaves out what lies between (set-up inside the measured loop).
    static void Pause() {
#ifdef MILL_CALLGRIND
        CALLGRIND_TOGGLE_COLLECT;
#endif
    }
    static void Resume() {
        Pause();
    }
    // Writes the counts since the start with how many `units` they cover.
    void End(long long units) const {
#ifdef MILL_CALLGRIND
        // Named first: the request reads the text after its own statement.
        const std::string named = label + " units=" + std::to_string(units);
        CALLGRIND_DUMP_STATS_AT(named.c_str());
#else
        (void)units;
#endif
    }

private:
    std::string label;
};

std::string Named(const char* name, benchmark::State& state, int args) {
    std::string out = name;
    for (int i = 0; i < args; ++i) {
        out += '/';
        out += std::to_string(state.range(i));
    }
    return out;
}

void RunFrames(engine::World& world, int frames) {
    for (int i = 0; i < frames; ++i) {
        world.Tick(Frame);
    }
}

void SetObjectCounters(benchmark::State& state, engine::World& world) {
    state.counters["objects"] = static_cast<double>(world.scene().objectCount());
}

void BM_NewGameFrame(benchmark::State& state) {
    DataFolder data("new");
    auto world = StartGame();
    RunFrames(*world, static_cast<int>(state.range(0)) * 60);
    const Counted counted(Named("BM_NewGameFrame", state, 1));
    for (auto _ : state) {
        world->Tick(Frame);
    }
    counted.End(state.iterations());
    SetObjectCounters(state, *world);
}
// The argument is the simulated minute at which frames are measured.
BENCHMARK(BM_NewGameFrame)->Arg(1)->Arg(60)->Unit(benchmark::kMicrosecond);

void BM_LateGameFrame(benchmark::State& state) {
    DataFolder data("late");
    SaveLateGame();
    auto world = StartGame();
    RunFrames(*world, static_cast<int>(state.range(0)) * 60 * 60);
    const Counted counted(Named("BM_LateGameFrame", state, 1));
    for (auto _ : state) {
        world->Tick(Frame);
    }
    counted.End(state.iterations());
    SetObjectCounters(state, *world);
}
BENCHMARK(BM_LateGameFrame)->Arg(1)->Arg(60)->Unit(benchmark::kMicrosecond);

// One simulated hour of the late game; the figure is per frame.
void BM_LateGameHour(benchmark::State& state) {
    DataFolder data("hour");
    SaveLateGame();
    constexpr int Frames = 60 * 60 * 60;
    for (auto _ : state) {
        auto world = StartGame();
        const Counted counted("BM_LateGameHour");
        const auto start = std::chrono::steady_clock::now();
        RunFrames(*world, Frames);
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        counted.End(Frames);
        state.SetIterationTime(spent.count() / Frames);
        SetObjectCounters(state, *world);
    }
}
BENCHMARK(BM_LateGameHour)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

// The late game with `characters` in all (the player, the 7 bought helpers
// and copies of them standing beside each helper's home). Working: the
// player's load never fills, so the helpers walk and mine all along;
// standing: the load fills in the first minute and the helpers wait at home.
// Measured from minute 1. Counters: the share of helper frames spent mining
// and walking; a working run whose helpers are busy (walking or mining) in
// fewer than half of the frames, or a standing run whose helpers move, is an
// error. The more helpers, the more of them walk to places others have taken.
void AddHelpers(engine::World& world, int characters) {
    GameData& game = *SessionGameData();
    const std::vector<engine::Ref<HelperComponent>> bought = game.helperComponents;
    const int extra = characters - 1 - static_cast<int>(bought.size());
    for (int i = 0; i < extra; ++i) {
        HelperComponent& original = *bought[static_cast<size_t>(i) % bought.size()].Get();
        const int ring = i / static_cast<int>(bought.size());
        // A spiral round the home, about a stride apart.
        const float angle = 2.4f * static_cast<float>(ring);
        const float reach = 1.5f * std::sqrt(static_cast<float>(ring + 1));
        const engine::Vec3 at =
            original.StartPosition + reach * engine::Vec3{std::cos(angle), 0, std::sin(angle)};
        engine::GameObject& copy = world.scene().Instantiate(
            original.gameObject(), at, original.transform().rotation(), original.transform().parent());
        auto* helper = copy.GetComponent<HelperComponent>();
        helper->StartPosition = helper->transform().position(); // where the mesh put it
        helper->Capacity = original.Capacity;
        game.helperComponents.emplace_back(helper);
        game.characterComponents.emplace_back(helper);
    }
}

void LateGameCharacters(benchmark::State& state, const std::string& name, int characters, bool working,
                        double minMining = 0) {
    DataFolder data("characters");
    SaveLateGame();
    auto world = StartGame();
    RunFrames(*world, 30); // the bought helpers scale in and are listed
    AddHelpers(*world, characters);
    PlayerComponent& player = *SessionGameData()->playerComponent.Get();
    if (working) {
        player.Capacity = 1 << 30;
    }
    RunFrames(*world, 60 * 60);
    const std::vector<engine::Ref<HelperComponent>>& helpers = SessionGameData()->helperComponents;
    long long mining = 0, walking = 0;
    const Counted counted(name);
    for (auto _ : state) {
        world->Tick(Frame);
        for (const auto& ref : helpers) {
            mining += ref->CurrentState() == EHelperState::Mining;
            walking += glm::length(ref->Agent()->velocity()) > 1e-3f;
        }
    }
    counted.End(state.iterations());
    const double helperFrames = static_cast<double>(state.iterations()) * static_cast<double>(helpers.size());
    state.counters["characters"] = static_cast<double>(SessionGameData()->characterComponents.size());
    state.counters["mining"] = static_cast<double>(mining) / helperFrames;
    state.counters["walking"] = static_cast<double>(walking) / helperFrames;
    if (working && static_cast<double>(mining + walking) < 0.5 * helperFrames) {
        state.SkipWithError("the helpers were busy in fewer than half of the frames");
    }
    if (static_cast<double>(mining) < minMining * helperFrames) {
        state.SkipWithError("the helpers mined too little");
    }
    if (!working && walking != 0) {
        state.SkipWithError("a standing helper moved");
    }
}

// The late game at minute 1 with its 7 helpers at work; they mine in at least
// 40 % of the frames (one of them finds no free place of its kind).
void BM_LateGameWorkingFrame(benchmark::State& state) {
    LateGameCharacters(state, "BM_LateGameWorkingFrame", 8, true, 0.4);
}
BENCHMARK(BM_LateGameWorkingFrame)->Unit(benchmark::kMicrosecond);

// Arguments: characters in all, and 1 for working (0 standing).
void BM_LateGameCharacters(benchmark::State& state) {
    LateGameCharacters(state, Named("BM_LateGameCharacters", state, 2), static_cast<int>(state.range(0)),
                       state.range(1) != 0);
}
BENCHMARK(BM_LateGameCharacters)->ArgsProduct({{8, 16, 32, 64}, {0, 1}})->Unit(benchmark::kMicrosecond);

// From an empty scene to the end of the first frame. Cold: no navigation
// cache in the data directory (the mesh baked with the content is read);
// nothing stored: no cache and no baked mesh, so the mesh is built.
enum class Stored { Cache, Baked, Nothing };
void StartUp(benchmark::State& state, Stored stored) {
    DataFolder data(stored == Stored::Cache ? "warm" : "cold");
    engine::NavMeshService::UseBakedMeshes(stored != Stored::Nothing);
    SaveLateGame();
    StartGame(); // leaves a cache behind when there is one
    const char* names[] = {"BM_StartUpLateSaveWarmCache", "BM_StartUpLateSaveColdCache",
                           "BM_StartUpLateSaveNothingStored"};
    const Counted counted(names[static_cast<int>(stored)]);
    for (auto _ : state) {
        if (stored != Stored::Cache) {
            state.PauseTiming();
            Counted::Pause();
            for (const auto& entry : fs::directory_iterator(data.path)) {
                if (entry.path().filename().string().rfind("navmesh", 0) == 0) {
                    fs::remove(entry.path());
                }
            }
            Counted::Resume();
            state.ResumeTiming();
        }
        auto world = StartGame();
        state.PauseTiming();
        Counted::Pause();
        state.counters["navigation from cache or bake"] =
            world->GetService<engine::NavMeshService>().loadedFromCache() ||
            world->GetService<engine::NavMeshService>().loadedFromBake();
        world.reset();
        Counted::Resume();
        state.ResumeTiming();
    }
    counted.End(state.iterations());
    engine::NavMeshService::UseBakedMeshes(true);
}
void BM_StartUpLateSaveColdCache(benchmark::State& state) {
    StartUp(state, Stored::Baked);
}
void BM_StartUpLateSaveWarmCache(benchmark::State& state) {
    StartUp(state, Stored::Cache);
}
void BM_StartUpLateSaveNothingStored(benchmark::State& state) {
    StartUp(state, Stored::Nothing);
}
BENCHMARK(BM_StartUpLateSaveColdCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpLateSaveWarmCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpLateSaveNothingStored)->Unit(benchmark::kMillisecond);

// 600 more trees from the shipped template under the map's mining places, in
// rows on the open ground west and east of every site, where nobody walks.
constexpr int ExtraTrees = 600;
void PlantExtraTrees(engine::World& world) {
    const engine::GameObject& tree = world.content().GetTemplate("Tree");
    engine::Transform& places =
        engine::Required(world.scene().Find("MiningPlaces"), "MiningPlaces").transform();
    int planted = 0;
    const auto plantColumns = [&](float firstX, int columns) {
        for (int column = 0; column < columns; ++column) {
            for (int row = 0; row < 30; ++row) {
                const engine::Vec3 at{firstX + 3.5f * static_cast<float>(column), 0,
                                      -46 + 3.5f * static_cast<float>(row)};
                const float yaw = static_cast<float>((planted * 47) % 360);
                world.scene().Instantiate(tree, at, engine::math::Euler(engine::Vec3{0, yaw, 0}), &places);
                ++planted;
            }
        }
    };
    plantColumns(-62, 9); // x -62 .. -34
    plantColumns(46, 11); // x 46 .. 81
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Ten simulated seconds from minute 1, timed a second at a time.
struct Measured {
    std::vector<double> blockSeconds; // CPU time of each block
    // What was earned, to show that the extra trees changed nothing in play.
    std::vector<int> counters;
};

// A game started from the folder's save, with the extra trees planted before its first frame.
Measured MeasureFrames(const DataFolder& data, bool extraTrees) {
    // Each map keeps its own navigation cache, so only the first run of each builds.
    const fs::path cache = data.path / (extraTrees ? "trees" : "plain");
    fs::create_directories(cache);
    engine::NavMeshService::SetCacheFolder(cache);
    engine::SignalHub::Reset();
    auto world = std::make_unique<engine::World>();
    world->LoadSceneNow("scenes/main.json");
    if (extraTrees) {
        PlantExtraTrees(*world);
    }
    RunFrames(*world, 60 * 60);
    Measured run;
    for (int block = 0; block < 10; ++block) {
        const double start = ThreadSeconds();
        RunFrames(*world, 60);
        run.blockSeconds.push_back(ThreadSeconds() - start);
    }
    for (const EResourceType type : {EResourceType::Tree, EResourceType::Stone, EResourceType::Money}) {
        run.counters.push_back(SessionPlayerData()->resourcesData.GetRes(type).Res());
    }
    return run;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The same frames with and without 600 extra trees, in many short runs that
// take turns at going first. Both games play the same seconds, so each second
// of one is set against the same second of the other, and the median of those
// differences is the figure (a shared machine's hiccups land in a few only).
// Counters: both frames and the cost of one idle object; a run in which the
// trees changed what was earned is an error.
void IdleObjectCost(benchmark::State& state, bool late) {
    DataFolder data(late ? "idle-late" : "idle-new");
    if (late) {
        SaveLateGame();
    }
    std::vector<double> plain, trees, added;
    int round = 0;
    for (auto _ : state) {
        const bool treesFirst = round++ % 2 == 1;
        const Measured first = MeasureFrames(data, treesFirst);
        const Measured second = MeasureFrames(data, !treesFirst);
        const Measured& withTrees = treesFirst ? first : second;
        const Measured& without = treesFirst ? second : first;
        if (withTrees.counters != without.counters) {
            state.SkipWithError("the extra trees changed the play");
            return;
        }
        for (size_t i = 0; i < without.blockSeconds.size(); ++i) {
            plain.push_back(without.blockSeconds[i] / 60);
            trees.push_back(withTrees.blockSeconds[i] / 60);
            added.push_back((withTrees.blockSeconds[i] - without.blockSeconds[i]) / 60);
        }
        state.SetIterationTime(Median(withTrees.blockSeconds) / 60);
    }
    state.counters["frame_us"] = Median(plain) * 1e6;
    state.counters["frame_trees_us"] = Median(trees) * 1e6;
    state.counters["us_per_idle_object"] = Median(added) * 1e6 / ExtraTrees;
}
void BM_IdleObjectCostNewGame(benchmark::State& state) {
    IdleObjectCost(state, false);
}
void BM_IdleObjectCostLateGame(benchmark::State& state) {
    IdleObjectCost(state, true);
}
BENCHMARK(BM_IdleObjectCostNewGame)->UseManualTime()->Iterations(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleObjectCostLateGame)->UseManualTime()->Iterations(30)->Unit(benchmark::kMicrosecond);

} // namespace
