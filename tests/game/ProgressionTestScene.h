#pragma once
// The shipped scene with the progression parts wired in the way the game
// scene holds them, plus whatever a test adds.
#include "GameTestSupport.h"

#include <nlohmann/json.hpp>

class ProgressionTest : public GameTest {
protected:
    void SetUp() override;

    // Game-state systems: the shipped part file unless `systems` replaces it.
    // `extra` objects are added at the scene root.
    void LoadScene(engine::World& world, const nlohmann::json& systems = nullptr,
                   const nlohmann::json& extra = nlohmann::json::array(), int frames = 2);
    // The shipped progression systems with the mission list replaced.
    static nlohmann::json SystemsWithMissions(const std::string& configId, bool cheats = false);
    static void AddMissions(engine::World& world, const std::string& id, const nlohmann::json& missions);
    static nlohmann::json Tagged(const std::string& name, const std::string& tag, engine::Vec3 position);
};
