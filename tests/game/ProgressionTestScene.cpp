#include "ProgressionTestScene.h"

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "progression/MissionTypes.h"
#include "resources/ResourcesTypes.h"

#include <fstream>

void ProgressionTest::SetUp() {
    GameTest::SetUp();
    RegisterResourcesTypes();
    RegisterMissionTypes();
}

void ProgressionTest::LoadScene(engine::World& world, const nlohmann::json& systems,
                                const nlohmann::json& extra, int frames) {
    std::ifstream in(world.content().root() / "scenes/main.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    for (auto& root : scene["objects"]) {
        if (root.value("name", "") != "States") {
            continue;
        }
        for (auto& state : root["children"]) {
            if (state.value("name", "") == "Game") {
                if (systems.is_null()) {
                    state["children"].push_back({{"include", "scenes/parts/progression_systems.json"}});
                } else {
                    for (const auto& node : systems) {
                        state["children"].push_back(node);
                    }
                }
            }
        }
    }
    scene["objects"].push_back({{"include", "scenes/parts/progression.json"}});
    scene["objects"].push_back({{"include", "scenes/parts/progression_ui.json"}});
    for (const auto& node : extra) {
        scene["objects"].push_back(node);
    }
    const auto file = dataDir / "progression_scene.json";
    std::ofstream(file) << scene.dump();
    world.LoadSceneNow(file);
    for (int i = 0; i < frames; ++i) {
        world.Tick(1.0f / 60);
    }
}

nlohmann::json ProgressionTest::SystemsWithMissions(const std::string& configId, bool cheats) {
    return nlohmann::json::array(
        {{{"name", "MissionSystem"},
          {"components",
           {{{"type", "MissionSystem"}, {"defaultArrowTag", "Untagged"}, {"missionsConfig", configId}}}}},
         {{"name", "CheatsSystem"}, {"components", {{{"type", "CheatsSystem"}, {"activate", cheats}}}}}});
}

void ProgressionTest::AddMissions(engine::World& world, const std::string& id,
                                  const nlohmann::json& missions) {
    world.content().AddAsset({{"type", "MissionsConfig"}, {"id", id}, {"missions", missions}}, "test");
}

nlohmann::json ProgressionTest::Tagged(const std::string& name, const std::string& tag,
                                       engine::Vec3 position) {
    return {{"name", name}, {"tag", tag}, {"position", {position.x, position.y, position.z}}};
}
