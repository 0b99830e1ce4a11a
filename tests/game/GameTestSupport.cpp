/*
 * Gives each game test its own folder, preference store and event log, and the means to start,
 * drive and inspect a world. SetUp points the process-wide services at a temporary folder and
 * TearDown detaches them again before deleting it. A test with altered content calls CopyContent,
 * then PatchContent, then Start; SaveProgress plays a short run whose save the next world loads.
 * Time passes through world ticks of 1/60 s, not through the wall clock. The helpers that read the
 * player or the game data go through Bootstrap, so they need a loaded scene.
 */
#include "GameTestSupport.h"

#include "engine/core/Component.h"
#include "engine/core/Content.h"
#include "engine/core/DataDirectory.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/services/Analytics.h"
#include "engine/signals/SignalHub.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/Bootstrap.h"
#include "framework/CollisionListener.h"
#include "game/GameTypes.h"
#include "model/GameData.h"
#include "model/GameSession.h"
#include "model/PlayerData.h"
#include "player/PlayerComponent.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <sstream>

namespace fs = std::filesystem;

// Searches depth first, testing a node before its children, so of several nodes with the same name
// the first in document order wins. The result points into the caller's JSON and can dangle once
// an array holding it grows or loses elements.
nlohmann::json* FindNode(nlohmann::json& nodes, const std::string& name) {
    for (auto& node : nodes) {
        // A node without a name reads as an empty string, so it is passed over unless the caller
        // searches for an empty name.
        if (node.value("name", "") == name) {
            return &node;
        }
        if (node.contains("children")) {
            if (auto* found = FindNode(node["children"], name)) {
                return found;
            }
        }
    }
    return nullptr;
}

void GameTest::SetUp() {
    RegisterGameTypes();
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    // The clock reading sets this test's folder apart from those of other tests, so that saves do
    // not leak between them.
    dataDir = std::filesystem::temp_directory_path() / ("millstead-game-tests-" + std::to_string(stamp));
    // The folder must exist before the store and the event log are given paths inside it.
    std::filesystem::create_directories(dataDir);
    engine::SetDataDirectory(dataDir);
    engine::PreferenceStore::SetCurrent(std::make_unique<engine::PreferenceStore>(dataDir / "prefs.sqlite"));
    engine::Analytics::Reset();
    engine::Analytics::SetLogPath(dataDir / "events.jsonl");
    engine::SignalHub::Reset();
}

void GameTest::TearDown() {
    engine::SignalHub::Reset();
    engine::Analytics::Reset();
    // Lets go of the store before the folder with its database file is deleted.
    engine::PreferenceStore::SetCurrent(nullptr);
    engine::SetDataDirectory({});
    // MILLSTEAD_KEEP_TEST_DATA=1 keeps the data folder (save, event log) for a look afterwards.
    if (const char* keep = std::getenv("MILLSTEAD_KEEP_TEST_DATA"); keep != nullptr && *keep != 0) {
        // Any non-empty value leads here, even 0. An unset or empty variable lets the folder be
        // deleted.
        std::printf("test data kept in %s\n", dataDir.c_str());
        return;
    }
    std::error_code ignored;
    // The overload with an error code does not throw, so a file that cannot be deleted does not
    // fail the test.
    std::filesystem::remove_all(dataDir, ignored);
}

void GameTest::LoadMainScene(engine::World& world, int frames) {
    world.LoadSceneNow("scenes/main.json");
    for (int i = 0; i < frames; ++i) {
        world.Tick(1.0f / 60);
    }
}

void GameTest::LoadEditedScene(engine::World& world, const std::function<void(nlohmann::json&)>& edit,
                               int frames) {
    // Reads from the world's own content root, so an edit here builds on a patched copy if the
    // world was started with one.
    std::ifstream in(world.content().root() / "scenes/main.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    edit(scene);
    const auto file = dataDir / "edited_scene.json";
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // scene is loaded from it.
    std::ofstream(file) << scene.dump();
    world.LoadSceneNow(file);
    for (int i = 0; i < frames; ++i) {
        world.Tick(1.0f / 60);
    }
}

// Remembers the copy in contentCopy, which PatchContent and Start use. Call it once per test,
// since copying onto existing files throws.
fs::path GameTest::CopyContent() {
    contentCopy = dataDir / "content";
    fs::copy(engine::DefaultContentDirectory(), contentCopy, fs::copy_options::recursive);
    return contentCopy;
}

// Needs CopyContent to have run; with contentCopy empty, the path would be taken relative to the
// working directory.
void GameTest::PatchContent(const std::string& file, const std::function<void(nlohmann::json&)>& edit) const {
    nlohmann::json doc;
    {
        // The block closes the input before the same file is opened for writing, which truncates
        // it.
        std::ifstream in(contentCopy / file);
        doc = nlohmann::json::parse(in);
    }
    edit(doc);
    std::ofstream(contentCopy / file) << doc.dump(1);
}

void GameTest::Run(engine::World& world, float seconds) {
    // Rounds to the nearest frame, so that a float just below a whole number does not lose one:
    // 0.9 s gives 54 frames.
    const int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) {
        world.Tick(1.0f / 60);
    }
}

std::unique_ptr<engine::World> GameTest::Start() {
    // Drops listeners left by an earlier world. A world that is still running would lose its
    // signals here too.
    engine::SignalHub::Reset();
    auto world = std::make_unique<engine::World>(engine::WorldOptions{.contentDir = contentCopy});
    LoadMainScene(*world);
    return world;
}

void GameTest::SaveProgress(const std::function<void(Corvel::PlayerData&)>& edit) {
    {
        auto world = Start();
        // Set before the edit runs, so that a value chosen by the caller wins.
        Player().missionIndex = AllMissionsDone;
        edit(Player());
        // Saves through the game's own request while the world is still alive; the end of the
        // block then destroys that world.
        RequestGameSave();
    }
    // Listeners of the closed run point at its systems.
    engine::SignalHub::Reset();
}

bool GameTest::RunUntil(engine::World& world, const std::function<bool()>& done, float seconds) {
    // The test comes before the tick, so a condition that already holds costs no frame. Unlike
    // Run, this cuts a fraction of a frame off; 20 s gives at most 1200 ticks.
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
        if (done()) {
            return true;
        }
        world.Tick(1.0f / 60);
    }
    // Looks once more, because the last tick may have met the condition.
    return done();
}

// Steers in a straight line with no path finding, so an obstacle can hold the player until time
// runs out and the result is false.
bool GameTest::WalkTo(engine::World& world, engine::Vec3 target, float reach, float seconds) {
    const auto flat = [](engine::Vec3 a, engine::Vec3 b) {
        return glm::length(engine::Vec2{a.x - b.x, a.z - b.z});
    };
    const bool reached = RunUntil(
        world,
        [&] {
            const engine::Vec3 p = PlayerAt();
            if (flat(p, target) <= reach) {
                return true;
            }
            // Aims afresh before each tick, which corrects any drift. The distance is above reach
            // here, so with a reach of zero or more the vector has a length and can be normalized.
            world.input().SetStick(glm::normalize(engine::Vec2{target.x - p.x, target.z - p.z}));
            return false;
        },
        seconds);
    // Releases the stick after a timeout as well, so the player does not walk on in later steps.
    world.input().SetStick({0, 0});
    return reached;
}

void GameTest::Stick(engine::World& world, engine::Vec2 direction, float seconds) {
    world.input().SetStick(direction);
    Run(world, seconds);
    world.input().SetStick({0, 0});
}

engine::Vec3 GameTest::PlayerAt() {
    return Game().playerComponent->transform().position();
}

std::string GameTest::Where() {
    const engine::Vec3 p = PlayerAt();
    std::ostringstream out;
    out << "player at (" << p.x << ", " << p.y << ", " << p.z << ")";
    return out.str();
}

void GameTest::Enter(engine::Component& zone) {
    // Invokes the event directly, so the player need not stand in the zone and no frame has to
    // run.
    Game().playerComponent->CollisionListener()->TriggerEnterEvent.Invoke(zone.transform());
}

void GameTest::Leave(engine::Component& zone) {
    Game().playerComponent->CollisionListener()->TriggetExitEvent.Invoke(zone.transform());
}

// Counts from the last Analytics::Reset, so a test with two runs must reset between them to tell
// their events apart.
int GameTest::CountEvents(const std::string& name) {
    const auto& events = engine::Analytics::Events();
    return static_cast<int>(
        std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.name == name; }));
}

Corvel::PlayerData& GameTest::Player() {
    return *Corvel::Bootstrap::Instance()->PlayerData();
}
Corvel::GameData& GameTest::Game() {
    return *Corvel::Bootstrap::Instance()->GameData();
}
