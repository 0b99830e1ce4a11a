// A fresh save played with the stick alone through the first missions of the
// shipped map: wood, the first water mill, stone and the first house.
#include "GameTestSupport.h"
#include "construction/BuildComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/UIManager.h"
#include "interface/GameUIScreen.h"
#include "model/GameData.h"
#include "model/PlayerData.h"
#include "player/PlayerComponent.h"

#include <functional>
#include <glm/geometric.hpp>
#include <sstream>

namespace {

class Playthrough : public GameTest {
protected:
    static bool RunUntil(engine::World& world, const std::function<bool()>& done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (done()) {
                return true;
            }
            world.Tick(1.0f / 60);
        }
        return done();
    }

    static engine::Vec3 PlayerAt() { return Game().playerComponent->transform().position(); }
    static float FlatDistance(engine::Vec3 a, engine::Vec3 b) {
        return glm::length(engine::Vec2{a.x - b.x, a.z - b.z});
    }
    static std::string Where() {
        const engine::Vec3 p = PlayerAt();
        std::ostringstream out;
        out << "player at (" << p.x << ", " << p.y << ", " << p.z << ")";
        return out.str();
    }

    // Full stick towards `target` until within `reach` on the ground plane; then the stick is let go.
    static bool WalkTo(engine::World& world, engine::Vec3 target, float reach, float seconds = 20) {
        const bool reached = RunUntil(
            world,
            [&] {
                const engine::Vec3 p = PlayerAt();
                if (FlatDistance(p, target) <= reach) {
                    return true;
                }
                world.input().SetStick(glm::normalize(engine::Vec2{target.x - p.x, target.z - p.z}));
                return false;
            },
            seconds);
        world.input().SetStick({0, 0});
        return reached;
    }

    static Resource& Res(EResourceType type) { return Player().resourcesData.GetRes(type); }
    static bool Built(EObjectType type) { return Player().buildData.GetObjectData(type).IsBuild(); }
    static GameUIScreen& Hud() { return *Corvel::UIManager::GetUIScreen<GameUIScreen>(); }

    static engine::Vec3 ZoneOf(EObjectType type) {
        for (const auto& zone : Game().buildComponents) {
            if (zone->Type() == type) {
                return zone->transform().position();
            }
        }
        throw std::runtime_error("no zone " + EnumName(type));
    }

    // Waits out the mission's camera tour (the player stands still meanwhile).
    static bool FreeToWalk(engine::World& world) {
        return RunUntil(
            world, [] { return Game().canMove; }, 15);
    }

    // The reward window stops the player; claiming it lets them go on.
    static bool ClaimReward(engine::World& world, int missionIndex) {
        if (!RunUntil(
                world, [] { return !Game().canMove; }, 2)) {
            return false;
        }
        Hud().MissionWindow().claimButton->Click();
        return RunUntil(
                   world, [&] { return Player().missionIndex == missionIndex + 1; }, 1) &&
               FreeToWalk(world);
    }
};

TEST_F(Playthrough, FreshSaveCollectsWoodBuildsTheFirstMillAndTheFirstHouse) {
    engine::World world;
    LoadMainScene(world);
    ASSERT_EQ(Player().missionIndex, 0);
    ASSERT_TRUE(FreeToWalk(world));

    // Wood from the grove next to the start.
    ASSERT_TRUE(WalkTo(world, {-8, 0, 9}, 2.2f)) << Where();
    ASSERT_TRUE(RunUntil(
        world, [] { return Res(EResourceType::Tree).Res() >= 10; }, 40))
        << Where() << " wood " << Res(EResourceType::Tree).Res();
    ASSERT_TRUE(ClaimReward(world, 0));

    // The first water mill costs the wood just cut.
    ASSERT_TRUE(WalkTo(world, ZoneOf(EObjectType::WaterMill1), 0.8f)) << Where();
    ASSERT_TRUE(RunUntil(
        world, [] { return Built(EObjectType::WaterMill1); }, 10))
        << Where() << " wood " << Res(EResourceType::Tree).Res();
    EXPECT_EQ(Res(EResourceType::Tree).Res(), 0);
    ASSERT_TRUE(ClaimReward(world, 1));
    EXPECT_EQ(Hud().EnergyText()->text, "4");

    // Stone from the quarry by the mill pays for the house.
    ASSERT_TRUE(WalkTo(world, {-6, 0, -10}, 2.2f)) << Where();
    ASSERT_TRUE(RunUntil(
        world, [] { return Res(EResourceType::Stone).Res() >= 10; }, 40))
        << Where() << " stone " << Res(EResourceType::Stone).Res();
    ASSERT_TRUE(WalkTo(world, ZoneOf(EObjectType::Income1), 0.8f)) << Where();
    ASSERT_TRUE(RunUntil(
        world, [] { return Built(EObjectType::Income1); }, 10))
        << Where() << " stone " << Res(EResourceType::Stone).Res();
    ASSERT_TRUE(ClaimReward(world, 2));

    EXPECT_TRUE(Built(EObjectType::WaterMill1));
    EXPECT_EQ(Hud().EnergyText()->text, "2"); // the mill's 4 less the house's 2
    EXPECT_EQ(Player().missionIndex, 3);
    // Rewards of 10, 20 and 20, and one piece (10) from the house's pile: the wire
    // tutorial powered the house during the tour, and the player stands in it when it rises.
    RunUntil(
        world, [] { return false; }, 1);
    EXPECT_EQ(Res(EResourceType::Money).Res(), 60);
}

} // namespace
