#pragma once
// The shipped scene, for the mining, pickup, accounting and helper scenarios.
#include "GameTestSupport.h"
#include "engine/core/Math.h"

#include <vector>

class PlayerComponent;
class ResourceComponent;
class MiningPlaceComponent;
class GameUIScreen;
enum class EResourceType : std::int32_t;

class ResourcesTest : public GameTest {
public:
    static PlayerComponent& ThePlayer();
    static GameUIScreen& TheHud(engine::World& world);
    static int Count(EResourceType type);
    static void SetCount(EResourceType type, int value);
    // Puts the player `distance` in front of `place`, facing it, stick centred.
    static void StandBefore(MiningPlaceComponent& place, float distance = 1.6f);
    static MiningPlaceComponent& PlaceNamed(engine::World& world, const std::string& name);
    // Active pieces under the resource container.
    static std::vector<ResourceComponent*> LoosePieces(engine::World& world);
};
