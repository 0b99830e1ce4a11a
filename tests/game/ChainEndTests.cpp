// After the last mission: the summary of the chain, then the goals the map
// still holds, each with the guide arrow, played with the stick and taps.
#include "GameTestSupport.h"
#include "construction/BuildComponent.h"
#include "construction/BuyHelperComponent.h"
#include "construction/IncomeComponent.h"
#include "construction/MillComponent.h"
#include "construction/MillUpgradeComponent.h"
#include "construction/ZoneFillerComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/signals/SignalHub.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/UIManager.h"
#include "interface/GameUIScreen.h"
#include "model/GameData.h"
#include "model/MillUpgradesConfig.h"
#include "model/PlayerData.h"
#include "model/UpgradeConfig.h"
#include "player/PlayerComponent.h"
#include "progression/MissionSystem.h"
#include "progression/PlayerUpgradeComponent.h"
#include "progression/TutorialArrowComponent.h"

#include <nlohmann/json.hpp>
#include <regex>

namespace {

class ChainEnd : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        CopyContent();
    }

    static GameUIScreen& Hud() { return *Corvel::UIManager::GetUIScreen<GameUIScreen>(); }
    static const std::string& BannerCount() { return Hud().MissionTitle().missionCountText->text; }
    static engine::Transform* Arrow() {
        TutorialArrowComponent& arrow = *Game().tutorialArrowComponent;
        return arrow.gameObject().activeSelf() ? arrow.Target() : nullptr;
    }
    static engine::Transform* MillPad(EObjectType type) {
        for (const auto& mill : Game().millComponents) {
            if (mill->ObjectType == type) {
                return &mill->MillUpgrade->transform();
            }
        }
        return nullptr;
    }

    // Every building stands (the chain's end); `mills` and `upgrades` at their top when asked.
    void SaveFinishedMap(bool mills, int helpers, bool upgrades, int money = 0) {
        SaveProgress([=](PlayerData& data) {
            data.resourcesData.GetRes(EResourceType::Money).SetRes(money);
            data.wiresTutor = false;
            for (const auto& zone : Game().buildComponents) {
                data.buildData.GetObjectData(zone->Type()).Build();
            }
            const MissionSystem& missions =
                *Game().playerComponent->gameObject().scene()->FindObjectOfType<MissionSystem>(true);
            for (const auto& mill : Game().millComponents) {
                const MillUpgrade* curve = missions.millUpgradesConfig->GetUpgrade(mill->ObjectType);
                while (mills && data.upgradeData.GetMillLevel(mill->ObjectType) < curve->maxLevel) {
                    data.upgradeData.AddMillLevel(mill->ObjectType);
                }
            }
            int bought = 0;
            for (const auto& house : Game().incomeComponents) {
                if (bought++ < helpers) {
                    data.helpersData.GetObjectData(house->ObjectType).Buy();
                }
            }
            for (const UpgradeConfig* config : missions.upgradeConfigs) {
                while (upgrades && data.upgradeData.GetLevel(config->Type) < config->MaxLevel - 1) {
                    data.upgradeData.AddLevel(config->Type);
                }
            }
        });
    }
};

// The last reward claimed by a tap opens the summary: time played, buildings
// standing, money earned (the reward included); a tap on CONTINUE leaves the
// banner on the first goal with the arrow over the mill to upgrade.
TEST_F(ChainEnd, TheLastClaimShowsTheSummaryThenTheBannerLeadsToTheFirstGoal) {
    // A chain of two missions; the second, the first water mill, is the last.
    PatchContent("assets/missions.json", [](nlohmann::json& doc) {
        auto& missions = doc["assets"][0]["missions"];
        missions.erase(missions.begin() + 2, missions.end());
    });
    SaveProgress([](PlayerData& data) {
        data.missionIndex = 1;
        data.resourcesData.GetRes(EResourceType::Tree).SetRes(10);
        data.timePlayed = 600;
        data.moneyEarned = 100;
    });
    auto world = Start();
    const double startedAt = world->time().time;
    ASSERT_TRUE(RunUntil(
        *world, [] { return Game().CanMove(); }, 15));
    engine::Vec3 zone{0};
    for (const auto& z : Game().buildComponents) {
        if (z->Type() == EObjectType::WaterMill1) {
            zone = z->transform().position();
        }
    }
    ASSERT_TRUE(WalkTo(*world, zone, 0.8f)) << Where();
    ASSERT_TRUE(RunUntil(
        *world, [] { return Hud().MissionWindow().window->transform().localScale().x == 1.0f; }, 15));
    Hud().MissionWindow().claimButton->Click();

    const ChainSummaryWindow& summary = Hud().ChainSummary();
    ASSERT_TRUE(RunUntil(
        *world, [&] { return summary.window->transform().localScale().x == 1.0f; }, 3));
    EXPECT_FALSE(Game().CanMove());
    EXPECT_TRUE(std::regex_match(summary.timeText->text, std::regex("10:[0-5][0-9]")))
        << summary.timeText->text;
    // Every frame of the run counted, at game time.
    EXPECT_NEAR(Player().timePlayed - 600, world->time().time - startedAt, 0.05);
    EXPECT_EQ(summary.buildingsText->text, "1");
    EXPECT_EQ(summary.moneyText->text, "120") << "100 before and the reward of 20";
    EXPECT_EQ(Player().moneyEarned, 120);
    EXPECT_GT(Hud().MapDim()->color.a, 0.7f);

    summary.closeButton->Click();
    summary.closeButton->Click(); // a second tap closes nothing more
    ASSERT_TRUE(RunUntil(
        *world, [] { return Game().CanMove(); }, 1));
    EXPECT_EQ(summary.window->transform().localScale().x, 0.0f);
    EXPECT_EQ(Hud().MapDim()->color.a, 0.0f);
    EXPECT_EQ(Hud().MissionTitle().missionDescriptionText->text, "All missions done!");
    EXPECT_FALSE(Hud().MissionTitle().rewardCountText->gameObject().activeInHierarchy()) << "no reward left";
    EXPECT_EQ(BannerCount().rfind("next: upgrade every mill 0/", 0), 0u) << BannerCount();
    EXPECT_EQ(Arrow(), MillPad(EObjectType::WaterMill1));

    // The figures are saved with the record.
    Run(*world, 0.5f);
    engine::SignalHub::Reset();
    world = Start();
    EXPECT_EQ(Player().moneyEarned, 120);
    EXPECT_GT(Player().timePlayed, 600);
    EXPECT_FALSE(Hud().ChainSummary().window->activeSelf()) << "shown once, as the chain ends";
}

// Mills first, then a helper for every house, then the player upgrades; with
// all of them at the top the banner says so and the arrow goes.
TEST_F(ChainEnd, TheGoalsComeInOrderEachWithTheArrowOverItsPad) {
    struct Case {
        bool mills;
        int helpers;
        bool upgrades;
        const char* goal; // none: everything at the top
    };
    const Case cases[] = {
        {false, 0, false, "upgrade every mill"},
        {true, 0, false, "buy every helper"},
        {true, 3, false, "buy every helper"},
        {true, 7, false, "max the upgrades"},
        {true, 7, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.goal != nullptr ? c.goal : "all done") + " " + std::to_string(c.helpers));
        SaveFinishedMap(c.mills, c.helpers, c.upgrades);
        auto world = Start();
        Run(*world, 0.5f);
        const MissionSystem& missions = *world->scene().FindObjectOfType<MissionSystem>(true);
        int levels = 0;
        for (const UpgradeConfig* config : missions.upgradeConfigs) {
            levels += config->MaxLevel - 1;
        }
        int millLevels = 0;
        for (const auto& mill : Game().millComponents) {
            millLevels += missions.millUpgradesConfig->GetUpgrade(mill->ObjectType)->maxLevel;
        }
        const int houses = static_cast<int>(Game().incomeComponents.size());
        std::string banner = "every mill, helper and upgrade at the top";
        engine::Transform* expected = nullptr;
        if (!c.mills) {
            banner = "next: upgrade every mill 0/" + std::to_string(millLevels);
            expected = MillPad(EObjectType::WaterMill1);
        } else if (c.helpers < houses) {
            banner = "next: buy every helper " + std::to_string(c.helpers) + "/" + std::to_string(houses);
            expected = &Game().incomeComponents[c.helpers]->BuyHelper->transform();
        } else if (!c.upgrades) {
            banner = "next: max the upgrades 0/" + std::to_string(levels);
            expected = &world->scene().FindObjectOfType<PlayerUpgradeComponent>()->ZoneFiller->transform();
        }
        EXPECT_EQ(BannerCount(), banner);
        EXPECT_EQ(Arrow(), expected);
        engine::SignalHub::Reset();
    }
}

// Walking onto the helper pad the arrow shows, with the price in hand, buys
// the helper; the banner counts it and the arrow moves on to the next pad.
TEST_F(ChainEnd, BuyingTheHelperTheArrowShowsMovesTheArrowOn) {
    SaveFinishedMap(true, 0, false, 100000);
    auto world = Start();
    Run(*world, 0.5f);
    engine::Transform* first = Arrow();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first, &Game().incomeComponents[0]->BuyHelper->transform());
    ASSERT_TRUE(WalkTo(*world, first->position(), 0.5f)) << Where();
    ASSERT_TRUE(RunUntil(
        *world, [] { return BannerCount().rfind("next: buy every helper 1/", 0) == 0; }, 5))
        << BannerCount();
    EXPECT_TRUE(Player().helpersData.GetObjectData(Game().incomeComponents[0]->ObjectType).IsBuy());
    EXPECT_EQ(Arrow(), &Game().incomeComponents[1]->BuyHelper->transform());
}

} // namespace
