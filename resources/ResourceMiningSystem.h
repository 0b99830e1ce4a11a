#pragma once
// Finds each character's mining place every frame, turns the character to
// it and counts down the swings; sets every character's capacity at start.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/GameSystem.h"
#include "interface/GameUIScreen.h"
#include "model/GameEnums.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace engine {
class Transform;
} // namespace engine

class CharacterComponent;
class MiningPlaceComponent;

class ResourceMiningSystem : public Corvel::GameSystemWithScreen<GameUIScreen> {
public:
    static constexpr int SearchBufferSize = 10;

    float playerMiningDelay = 0;
    float helperMiningDelay = 0;
    float radius = 3.0f;
    float miningDistance = 4.0f;
    float rotateSpeed = 7.0f;
    int baseCapacityHelper = 0;
    uint32_t resourceMask = 0;

    void OnInit() override;
    void OnUpdate() override;

    // Pairs each tunable's name with its member pointer and leaves the use to the visitor f. A new
    // tunable has to be listed here to reach the visitor; SearchBufferSize is a compile-time
    // constant and is not offered.
    template <class F> static void Fields(F& f) {
        f("playerMiningDelay", &ResourceMiningSystem::playerMiningDelay);
        f("helperMiningDelay", &ResourceMiningSystem::helperMiningDelay);
        f("radius", &ResourceMiningSystem::radius);
        f("miningDistance", &ResourceMiningSystem::miningDistance);
        f("rotateSpeed", &ResourceMiningSystem::rotateSpeed);
        f("baseCapacityHelper", &ResourceMiningSystem::baseCapacityHelper);
        f("resourceMask", &ResourceMiningSystem::resourceMask);
    }

private:
    // The places the last search round a character's mining point met, in
    // the order met; kept while the point and the trees and stones stay put.
    struct Nearby {
        engine::Vec3 point{0};
        uint64_t version = 0;
        bool known = false;
        int count = 0;
        std::array<engine::Ref<MiningPlaceComponent>, SearchBufferSize> places;
        // What the ray ahead of the mining point met.
        engine::Vec3 rayFrom{0}, rayAhead{0};
        uint64_t rayVersion = 0;
        bool rayKnown = false;
        bool rayHit = false;
        engine::Ref<MiningPlaceComponent> rayPlace;
    };
    std::unordered_map<const CharacterComponent*, Nearby> nearby;

    void UpdateCapacity(EUpgradeType type);
    const Nearby& PlacesNear(CharacterComponent& character);
    MiningPlaceComponent* FindClosestPlace(CharacterComponent& character);
    void Rotate(CharacterComponent& character, const engine::Transform& target) const;
    void SetRotationTo(const engine::Transform& target, CharacterComponent& character) const;
    void Mining(CharacterComponent& character);
};
