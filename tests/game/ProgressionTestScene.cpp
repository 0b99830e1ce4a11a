/*
 * Loads the shipped scene for progression tests, either as it stands or with its JSON edited
 * before the world is built from it, and makes the JSON nodes that such an edit takes. To swap the
 * mission list, a test registers it with AddMissions and passes the result of SystemsWithMissions
 * to LoadScene; both must carry the same id.
 */
#include "ProgressionTestScene.h"

#include "engine/core/Content.h"

namespace {
constexpr const char* kShippedSystems = "scenes/parts/progression_systems.json";
}

void ProgressionTest::LoadScene(engine::World& world, const nlohmann::json& systems,
                                const nlohmann::json& extra, int frames) {
    // Null keeps the shipped systems. An empty array is not null, so it takes them out and puts
    // nothing in their place.
    if (systems.is_null() && extra.empty()) {
        LoadMainScene(world, frames);
        return;
    }
    LoadEditedScene(
        world,
        [&](nlohmann::json& scene) {
            if (!systems.is_null()) {
                nlohmann::json& game = (*FindNode(scene["objects"], "Game"))["children"];
                for (auto it = game.begin(); it != game.end(); ++it) {
                    if (it->value("include", "") == kShippedSystems) {
                        // erase returns the position after the include node, so the new nodes take
                        // its place among the siblings. The insert invalidates the loop's
                        // iterator, which is why the loop must end here.
                        it = game.erase(it);
                        game.insert(it, systems.begin(), systems.end());
                        break;
                    }
                }
            }
            for (const auto& node : extra) {
                scene["objects"].push_back(node);
            }
        },
        frames);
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
