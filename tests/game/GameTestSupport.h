#pragma once
// Shared set-up for the game tests: every content type registered, a private
// data directory and preference store, and fresh signals and analytics.
#include "engine/core/Math.h"
#include "engine/core/World.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {
class Component;
}
namespace Corvel {
class PlayerData;
class GameData;
} // namespace Corvel

// The first node named `name` in `nodes` or below, or nullptr.
nlohmann::json* FindNode(nlohmann::json& nodes, const std::string& name);

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the shipped scene and runs `frames` frames of 1/60 s.
    void LoadMainScene(engine::World& world, int frames = 2);
    // Loads the shipped scene after `edit` changed it (as a file in the data directory).
    void LoadEditedScene(engine::World& world, const std::function<void(nlohmann::json&)>& edit,
                         int frames = 2);
    static void Run(engine::World& world, float seconds);

    // A private copy of the shipped content, for tests that change prices or outputs;
    // returns its root, to pass as `WorldOptions::contentDir`.
    std::filesystem::path CopyContent();
    // Rewrites `file` (relative to the copy's root) through `edit`.
    void PatchContent(const std::string& file, const std::function<void(nlohmann::json&)>& edit) const;

    // A world on the content copy (or the shipped content) with the scene loaded.
    // Signal listeners outlive a world, so each start begins with none.
    std::unique_ptr<engine::World> Start();
    // Runs the game once, lets `edit` change the progress and saves it for the next
    // start. Every mission is put behind the player first, so no mission tour holds
    // the player still; `edit` may set `missionIndex` back.
    void SaveProgress(const std::function<void(Corvel::PlayerData&)>& edit);
    // A progress index past every mission list.
    static constexpr int AllMissionsDone = 1000;

    // Ticks 1/60 s frames until `done` holds or `seconds` have passed; reports `done`.
    static bool RunUntil(engine::World& world, const std::function<bool()>& done, float seconds);
    // Full stick towards `target` until the player is within `reach` of it on the
    // ground plane; the stick is let go afterwards. The walk goes through the physics.
    static bool WalkTo(engine::World& world, engine::Vec3 target, float reach, float seconds = 20);
    // Full stick along `direction` (x, z) for `seconds`.
    static void Stick(engine::World& world, engine::Vec2 direction, float seconds);
    static engine::Vec3 PlayerAt();
    // "player at (x, y, z)", for failure messages.
    static std::string Where();

    // The player's trigger reports entering or leaving `zone`, as the physics would.
    static void Enter(engine::Component& zone);
    static void Leave(engine::Component& zone);
    // Analytics events recorded under `name`.
    static int CountEvents(const std::string& name);

    static Corvel::PlayerData& Player();
    static Corvel::GameData& Game();

    std::filesystem::path dataDir;
    std::filesystem::path contentCopy;
};
