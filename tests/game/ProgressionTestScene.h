#pragma once
// The shipped scene, its progression systems replaced or objects added where a
// test asks.
#include "GameTestSupport.h"

#include <nlohmann/json.hpp>

class ProgressionTest : public GameTest {
protected:
    // Game-state systems: the shipped part file unless `systems` replaces it.
    // `extra` objects are added at the scene root.
    void LoadScene(engine::World& world, const nlohmann::json& systems = nullptr,
                   const nlohmann::json& extra = nlohmann::json::array(), int frames = 2);
    // The shipped progression systems with the mission list replaced.
    static nlohmann::json SystemsWithMissions(const std::string& configId, bool cheats = false);
    static void AddMissions(engine::World& world, const std::string& id, const nlohmann::json& missions);
    static nlohmann::json Tagged(const std::string& name, const std::string& tag, engine::Vec3 position);
};
