// The shipped map played with the stick alone, through the physics: a fresh save
// through the first missions, and the player walking past and into piles, pads and zones.
#include "GameTestSupport.h"
#include "construction/BuildComponent.h"
#include "construction/IncomeComponent.h"
#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/UIManager.h"
#include "interface/GameUIScreen.h"
#include "model/BuildConfig.h"
#include "model/GameData.h"
#include "model/PlayerData.h"
#include "player/PlayerComponent.h"
#include "resources/ResourceComponent.h"
#include "resources/StackComponent.h"

#include <functional>
#include <glm/geometric.hpp>
#include <set>
#include <sstream>

namespace {

class Playthrough : public GameTest {
protected:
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
            world, [] { return Game().CanMove(); }, 15);
    }

    // The reward window stops the player; claiming it lets them go on.
    static bool ClaimReward(engine::World& world, int missionIndex) {
        if (!RunUntil(
                world, [] { return !Game().CanMove(); }, 2)) {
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
    // Rewards of 10, 20 and 40. The wire tutorial powered the house during the
    // tour; its first piece waits on the pile at the door, not under the player.
    RunUntil(
        world, [] { return false; }, 1);
    EXPECT_EQ(Res(EResourceType::Money).Res(), 70);
    for (const auto& house : Game().incomeComponents) {
        if (house->ObjectType == EObjectType::Income1) {
            EXPECT_EQ(house->stack->ItemsCount(), 1);
        }
    }

    // Every step of the way was heard, and no cue the game asked for is missing from the bank.
    const engine::AudioRecord& heard = world.GetService<engine::AudioService>().Record();
    for (const char* cue : {"chop.wood", "chop.stone", "piece.land", "zone.fill", "pay.tick", "build.part",
                            "mill.start", "build.done", "energy.flow", "coin", "mission.banner",
                            "window.open", "reward.claim", "button", "ambient.water"}) {
        EXPECT_GT(heard.played.count(cue), 0u) << cue;
    }
    EXPECT_EQ(heard.unknown, 0);
}

// The banner of a build mission shows the pad's payment beside its count, as it is paid.
TEST_F(Playthrough, ABuildMissionsBannerShowsThePadsPaymentBesideItsCount) {
    SaveProgress([](PlayerData& data) {
        data.missionIndex = 1; // build the first water mill
        data.resourcesData.GetRes(EResourceType::Tree).SetRes(6);
    });
    auto world = Start();
    ASSERT_TRUE(FreeToWalk(*world));
    const engine::Text& count = *Hud().MissionTitle().missionCountText;
    const std::string price = std::to_string(Game().buildDict.at(EObjectType::WaterMill1)->BuildPrice);
    EXPECT_EQ(count.text, "0/1   paid 0/" + price);
    ASSERT_TRUE(WalkTo(*world, ZoneOf(EObjectType::WaterMill1), 0.8f)) << Where();
    ASSERT_TRUE(RunUntil(
        *world, [] { return Res(EResourceType::Tree).Res() == 0; }, 5));
    Run(*world, 0.1f);
    EXPECT_EQ(count.text, "0/1   paid 6/" + price);
}

class WalkingIn : public Playthrough {
protected:
    static IncomeComponent& House(EObjectType type) {
        for (const auto& ref : Game().incomeComponents) {
            if (ref->ObjectType == type) {
                return *ref;
            }
        }
        throw std::runtime_error("no house " + EnumName(type));
    }
    static StackComponent& Pile(IncomeComponent& house) { return *house.stack; }
    static int Distinct(const StackComponent& pile) {
        std::set<const ResourceComponent*> seen;
        for (const auto& piece : pile.List()) {
            seen.insert(piece.Get());
        }
        return static_cast<int>(seen.size());
    }
};

// The pile lies in front of the door, away from the pad the house rose on:
// standing where the house was paid for takes nothing, walking out over the
// pile takes it all, ten a piece, and passing by its side takes nothing.
TEST_F(WalkingIn, APileIsTakenByWalkingOverItInFrontOfTheDoorNotFromThePad) {
    SaveProgress([](PlayerData& data) {
        // Unpowered, so the pile holds what the test puts on it; it stays collectable.
        data.buildData.GetObjectData(EObjectType::Income1).Build();
    });
    auto world = Start();
    IncomeComponent& house = House(EObjectType::Income1);
    StackComponent& pile = Pile(house);
    const engine::Transform& at = house.transform();
    ASSERT_TRUE(WalkTo(*world, at.position(), 0.5f)) << Where(); // where the pad was
    for (int round = 1; round <= 2; ++round) {
        // The second round takes pieces the pool hands out again.
        for (int i = 0; i < 3; ++i) {
            house.AddMoney();
        }
        Run(*world, 1);
        ASSERT_EQ(pile.ItemsCount(), 3);
        ASSERT_EQ(Distinct(pile), 3);
        const int before = Res(EResourceType::Money).Res();
        EXPECT_EQ(pile.ItemsCount(), 3) << "nothing is taken from the pad";

        ASSERT_TRUE(WalkTo(*world, pile.transform().position(), 0.3f)) << Where();
        Run(*world, 2); // the icons fly to the counter first
        EXPECT_EQ(Res(EResourceType::Money).Res(), before + 60) << "round " << round;
        EXPECT_EQ(pile.ItemsCount(), 0);
        EXPECT_EQ(Game().playerComponent->InfoText()->text, "+60");
        ASSERT_TRUE(WalkTo(*world, at.position(), 0.5f)) << Where();
    }

    // Past the pile's side, outside its area: the pile stays.
    house.AddMoney();
    Run(*world, 1);
    const int before = Res(EResourceType::Money).Res();
    for (const engine::Vec3 by :
         {engine::Vec3{-5, 0, 0}, engine::Vec3{-5, 0, -6.5f}, engine::Vec3{5, 0, -6.5f}}) {
        ASSERT_TRUE(WalkTo(*world, at.TransformPoint(by), 0.3f)) << Where();
    }
    Run(*world, 1);
    EXPECT_EQ(Res(EResourceType::Money).Res(), before);
    EXPECT_EQ(pile.ItemsCount(), 1);
}

} // namespace
