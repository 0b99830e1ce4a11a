#include "GameTestSupport.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/camera/CameraTypes.h"
#include "engine/core/DataDirectory.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render_data/RenderDataTypes.h"
#include "engine/services/Analytics.h"
#include "engine/signals/SignalHub.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/UiTypes.h"
#include "framework/Bootstrap.h"
#include "framework/FrameworkTypes.h"
#include "interface/InterfaceTypes.h"
#include "game/GameTypes.h"
#include "model/ModelTypes.h"
#include "player/PlayerTypes.h"
#include "progression/ProgressionTypes.h"

#include <chrono>
#include <cmath>

void RegisterAllGameTypesForTests() { RegisterGameTypes(); }

void GameTest::SetUp() {
    RegisterAllGameTypesForTests();
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    dataDir = std::filesystem::temp_directory_path() / ("millstead-game-tests-" + std::to_string(stamp));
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
    engine::PreferenceStore::SetCurrent(nullptr);
    engine::SetDataDirectory({});
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
}

void GameTest::LoadMainScene(engine::World& world, int frames) {
    world.LoadSceneNow("scenes/main.json");
    for (int i = 0; i < frames; ++i) {
        world.Tick(1.0f / 60);
    }
}

void GameTest::Run(engine::World& world, float seconds) {
    const int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) {
        world.Tick(1.0f / 60);
    }
}

Corvel::PlayerData& GameTest::Player() {
    return *Corvel::Bootstrap::Instance()->PlayerData();
}
Corvel::GameData& GameTest::Game() {
    return *Corvel::Bootstrap::Instance()->GameData();
}
