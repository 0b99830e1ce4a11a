#include "resources/ResourceMiningSystem.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Required.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/signals/SignalHub.h"
#include "model/GameData.h"
#include "model/GameSignals.h"
#include "model/PlayerData.h"
#include "player/PlayerComponent.h"
#include "resources/MiningPlaceComponent.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

// Goes by dynamic type, so any character that is not a PlayerComponent gets the helper's capacity
// and delay.
bool IsPlayer(const CharacterComponent& character) {
    return dynamic_cast<const PlayerComponent*>(&character) != nullptr;
}

// Read twice per character per frame: the error text is only made when it is needed.
engine::Transform& MiningPointOf(CharacterComponent& character) {
    if (engine::Transform* point = character.MiningPoint()) {
        return *point;
    }
    return engine::Required(character.MiningPoint(),
                            "CharacterComponent '" + character.gameObject().name + "' miningPoint");
}

float SquaredDistance(const engine::Vec3& a, const engine::Vec3& b) {
    const engine::Vec3 d = a - b;
    return glm::dot(d, d);
}

} // namespace

void ResourceMiningSystem::OnInit() {
    for (const auto& ref : game->characterComponents) {
        CharacterComponent* character = ref.Get();
        if (character == nullptr) {
            continue;
        }
        if (IsPlayer(*character)) {
            // UpdateCapacity applies the same rule, level as capacity, after an upgrade; the two
            // have to change together.
            character->SetCapacity(player->upgradeData.GetLevel(EUpgradeType::PlayerCapacity));
            screen->UpdateCapacity();
        } else {
            character->SetCapacity(baseCapacityHelper);
        }
    }
    // The listener captures this, so its subscription is tied to LifeToken().
    engine::SignalHub::Get<UpgradeSignal>().AddListener([this](EUpgradeType type) { UpdateCapacity(type); },
                                                        LifeToken());
}

void ResourceMiningSystem::UpdateCapacity(EUpgradeType type) {
    if (type != EUpgradeType::PlayerCapacity) {
        return;
    }
    game->playerComponent->SetCapacity(player->upgradeData.GetLevel(EUpgradeType::PlayerCapacity));
    screen->UpdateCapacity();
}

void ResourceMiningSystem::OnUpdate() {
    // Copied: a strike may buy or register characters while we walk them.
    const std::vector<engine::Ref<CharacterComponent>> characters = game->characterComponents;
    for (const auto& ref : characters) {
        CharacterComponent* character = ref.Get();
        // A switched-off character (a helper not bought yet) is not there to mine.
        if (character == nullptr || !character->gameObject().activeInHierarchy()) {
            continue;
        }
        MiningPlaceComponent* place = FindClosestPlace(*character);
        character->CurrentMiningPlace.Reset(place);
        if (place != nullptr) {
            Rotate(*character, place->transform());
            Mining(*character);
        }
    }
}

const ResourceMiningSystem::Nearby& ResourceMiningSystem::PlacesNear(CharacterComponent& character) {
    const engine::Vec3 point = MiningPointOf(character).position();
    const uint64_t version = engine::Physics::LayerVersion(resourceMask);
    Nearby& near = nearby[&character];
    if (near.known && near.point == point && near.version == version) {
        return near;
    }
    std::array<engine::Collider*, SearchBufferSize> hits{};
    near.count = engine::Physics::OverlapSphere(point, radius, hits.data(), SearchBufferSize, resourceMask);
    for (int i = 0; i < near.count; ++i) {
        near.places[static_cast<size_t>(i)].Reset(
            hits[static_cast<size_t>(i)]->gameObject().GetComponent<MiningPlaceComponent>());
    }
    near.point = point;
    near.version = version;
    near.known = true;
    return near;
}

MiningPlaceComponent* ResourceMiningSystem::FindClosestPlace(CharacterComponent& character) {
    const Nearby& near = PlacesNear(character);
    const engine::Vec3 from = character.transform().position();
    MiningPlaceComponent* best = nullptr;
    float bestDistance = 0;
    for (int i = 0; i < near.count; ++i) {
        MiningPlaceComponent* place = near.places[static_cast<size_t>(i)].Get();
        if (place == nullptr || place->CurrentState() != EMiningState::CanMining) {
            continue;
        }
        const float distance = SquaredDistance(from, place->transform().position());
        if (best == nullptr || distance < bestDistance) {
            best = place;
            bestDistance = distance;
        }
    }
    return best;
}

void ResourceMiningSystem::Rotate(CharacterComponent& character, const engine::Transform& target) const {
    if (character.CanRotate()) {
        SetRotationTo(target, character);
    }
}

void ResourceMiningSystem::SetRotationTo(const engine::Transform& target,
                                         CharacterComponent& character) const {
    engine::Transform& self = character.transform();
    const engine::Quat look =
        engine::math::LookRotation(target.position() - self.position(), engine::math::Up);
    // Only the yaw is kept, so a place higher or lower than the character does not tilt it.
    const float yaw = engine::math::EulerAngles(look).y;
    const engine::Quat wanted = engine::math::Euler(engine::Vec3{0, yaw, 0});
    // Share of the remaining turn made in this frame, capped at 1 so that a long frame cannot
    // overshoot: at speed 10, 0.02 seconds gives 0.2, while 0.5 seconds gives 5 and is cut to 1.
    const float factor = std::min(rotateSpeed * engine::Time::deltaTime(), 1.0f);
    self.SetRotation(engine::math::Slerp(self.rotation(), wanted, factor));
}

void ResourceMiningSystem::Mining(CharacterComponent& character) {
    const float delay = IsPlayer(character) ? playerMiningDelay : helperMiningDelay;
    Nearby& near = nearby[&character];
    const engine::Vec3 from = MiningPointOf(character).position();
    const engine::Vec3 ahead = character.transform().forward();
    const uint64_t version = engine::Physics::LayerVersion(resourceMask);
    if (!near.rayKnown || near.rayFrom != from || near.rayAhead != ahead || near.rayVersion != version) {
        engine::RaycastHit hit;
        near.rayHit = engine::Physics::Raycast(from, ahead, miningDistance, hit, resourceMask);
        near.rayPlace.Reset(near.rayHit ? hit.collider->gameObject().GetComponent<MiningPlaceComponent>()
                                        : nullptr);
        near.rayFrom = from;
        near.rayAhead = ahead;
        near.rayVersion = version;
        near.rayKnown = true;
    }
    if (!near.rayHit) {
        return;
    }
    MiningPlaceComponent* place = near.rayPlace.Get();
    if (place != nullptr && place->CurrentState() != EMiningState::CanMining) {
        return;
    }
    if (place != nullptr && character.CurrentTimeToMining < 0) {
        character.CurrentTimeToMining = delay;
        if (engine::Animator* animator = character.AnimationController()) {
            animator->SetTrigger("Axe");
        }
        if (engine::GameObject* trail = character.Trail()) {
            trail->SetActive(true);
        }
    }
    character.CurrentTimeToMining -= engine::Time::deltaTime();
}
