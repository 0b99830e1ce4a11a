#include "ResourcesTestSupport.h"

#include "construction/ConstructionTypes.h"
#include "construction/EconomyTypes.h"
#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavigationTypes.h"
#include "framework/Bootstrap.h"
#include "interface/GameUIScreen.h"
#include "model/GameData.h"
#include "model/PlayerData.h"
#include "player/PlayerComponent.h"
#include "progression/MissionTypes.h"
#include "progression/UpgradeTypes.h"
#include "resources/MiningPlaceComponent.h"
#include "resources/ResourceComponent.h"
#include "resources/ResourcesTypes.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace {

nlohmann::json* FindNamed(nlohmann::json& nodes, const std::string& name) {
    for (auto& node : nodes) {
        if (node.value("name", "") == name) {
            return &node;
        }
    }
    return nullptr;
}

} // namespace

void ResourcesTest::SetUp() {
    GameTest::SetUp();
    engine::RegisterNavigationTypes();
    RegisterResourcesTypes();
    // The shipped content holds every part's assets.
    RegisterConstructionTypes();
    RegisterEconomyTypes();
    RegisterMissionTypes();
    RegisterUpgradeTypes();
}

void ResourcesTest::LoadResourcesScene(engine::World& world, int frames) {
    std::ifstream in(world.content().root() / "scenes/main.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    auto& objects = scene["objects"];
    // The map's trees and stones now live in the resources part.
    objects.erase(
        std::remove_if(objects.begin(), objects.end(),
                       [](const nlohmann::json& n) { return n.value("name", "") == "MiningPlaces"; }),
        objects.end());
    objects.push_back({{"include", "scenes/parts/resources.json"}});
    nlohmann::json* states = FindNamed(objects, "States");
    nlohmann::json* gameState = FindNamed((*states)["children"], "Game");
    (*gameState)["children"].push_back({{"include", "scenes/parts/resources_systems.json"}});
    nlohmann::json* player = FindNamed(objects, "Player");
    if (player->dump().find("AnimationComponent") == std::string::npos) {
        (*player)["components"].push_back({{"type", "AnimationComponent"}});
    }
    nlohmann::json* map = FindNamed(objects, "Map");
    if (map->dump().find("NavMeshSurface") == std::string::npos) {
        (*map)["components"] = nlohmann::json::array({{{"type", "NavMeshSurface"}}});
    }
    const auto file = dataDir / "resources_scene.json";
    std::ofstream(file) << scene.dump();
    world.LoadSceneNow(file);
    for (int i = 0; i < frames; ++i) {
        world.Tick(1.0f / 60);
    }
}

PlayerComponent& ResourcesTest::ThePlayer() {
    return *Game().playerComponent;
}

GameUIScreen& ResourcesTest::TheHud(engine::World& world) {
    return *world.scene().FindObjectOfType<GameUIScreen>(true);
}

int ResourcesTest::Count(EResourceType type) {
    return Player().resourcesData.GetRes(type).Res();
}

void ResourcesTest::SetCount(EResourceType type, int value) {
    Player().resourcesData.GetRes(type).SetRes(value);
}

void ResourcesTest::StandBefore(MiningPlaceComponent& place, float distance) {
    engine::Transform& body = ThePlayer().transform();
    const engine::Vec3 at = place.transform().position();
    body.SetPosition({at.x, body.position().y, at.z - distance});
    body.SetRotation(engine::math::Identity);
}

MiningPlaceComponent& ResourcesTest::PlaceNamed(engine::World& world, const std::string& name) {
    for (MiningPlaceComponent* place : world.scene().FindObjectsOfType<MiningPlaceComponent>()) {
        if (place->gameObject().name == name) {
            return *place;
        }
    }
    throw std::out_of_range("no mining place " + name);
}

std::vector<ResourceComponent*> ResourcesTest::LoosePieces(engine::World& world) {
    std::vector<ResourceComponent*> out;
    for (engine::Transform* child : Game().resourceContainer->children()) {
        if (auto* piece = child->gameObject().GetComponent<ResourceComponent>();
            piece != nullptr && child->gameObject().activeSelf()) {
            out.push_back(piece);
        }
    }
    (void)world;
    return out;
}
