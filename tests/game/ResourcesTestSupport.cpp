/*
 * Gives resource tests short access to the player, the HUD, the saved amounts, the mining places
 * and the loose pieces. The helpers that reach scene objects need a scene loaded first, and the
 * references they return last no longer than those objects.
 */
#include "ResourcesTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "framework/Bootstrap.h"
#include "interface/GameUIScreen.h"
#include "model/GameData.h"
#include "model/PlayerData.h"
#include "player/PlayerComponent.h"
#include "resources/MiningPlaceComponent.h"
#include "resources/ResourceComponent.h"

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
    // Writes the amount straight into the record, so a test can start from it without dispatching
    // a gain and waiting.
    Player().resourcesData.GetRes(type).SetRes(value);
}

void ResourcesTest::StandBefore(MiningPlaceComponent& place, float distance) {
    engine::Transform& body = ThePlayer().transform();
    const engine::Vec3 at = place.transform().position();
    // In front means towards lower z, because the identity rotation looks along +z. A place at z
    // 10 with the default distance puts the player at z 8.4.
    body.SetPosition({at.x, body.position().y, at.z - distance});
    body.SetRotation(engine::math::Identity);
}

MiningPlaceComponent& ResourcesTest::PlaceNamed(engine::World& world, const std::string& name) {
    for (MiningPlaceComponent* place : world.scene().FindObjectsOfType<MiningPlaceComponent>()) {
        if (place->gameObject().name == name) {
            return *place;
        }
    }
    // Throwing puts the wrong name in the failure message instead of leaving the caller with a bad
    // reference.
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
