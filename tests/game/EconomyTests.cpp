// Exchange, mill upgrades, helper purchase, the elevator and the player
// upgrade shop on the shipped map, on a private copy of the content.
#include "GameTestSupport.h"
#include "construction/BuildComponent.h"
#include "construction/BuyHelperComponent.h"
#include "construction/ConstructionTypes.h"
#include "construction/ElevatorComponent.h"
#include "construction/ElevatorSystem.h"
#include "construction/ExchangerComponent.h"
#include "construction/IncomeComponent.h"
#include "construction/MillComponent.h"
#include "construction/MillUpgradeComponent.h"
#include "construction/ZoneFillerComponent.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render_data/ParticleEffect.h"
#include "engine/services/Analytics.h"
#include "engine/signals/SignalHub.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/CollisionListener.h"
#include "framework/UIManager.h"
#include "interface/GameUIScreen.h"
#include "model/GameData.h"
#include "model/GameSession.h"
#include "model/PlayerData.h"
#include "player/CameraController.h"
#include "player/PlayerComponent.h"
#include "player/PlayerGroundComponent.h"
#include "player/PlayerMovementSystem.h"
#include "progression/PlayerUpgradeComponent.h"
#include "progression/UpgradeButtonComponent.h"
#include "progression/UpgradeUIScreen.h"
#include "resources/HelperComponent.h"
#include "resources/ResourcesTypes.h"

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Plays the exchanger, the elevator and the player upgrade shop from stepping on a pad to the
// change in money, level or position. The fixtures stack their SetUp: this one copies the content
// and clears the analytics log, and the derived ones then patch prices where they need to and save
// which buildings stand. Start comes after that, since the world is built from both. The tests
// raise Enter and Leave, let time run so a zone fills, click buttons directly and read the results
// from Player(), Game() and the windows.
class Economy : public GameTest {
protected:
    // The copy is made before a derived SetUp patches anything, so the edits land in the copy and
    // not in the shipped files. Clearing the log lets event counts start from zero.
    void SetUp() override {
        GameTest::SetUp();
        CopyContent();
        engine::Analytics::Reset();
    }

    // Works on the save before a world exists, so the buildings come up finished without being
    // paid for.
    static void MarkBuilt(PlayerData& data, std::initializer_list<EObjectType> types) {
        for (EObjectType type : types) {
            data.buildData.GetObjectData(type).Build();
        }
    }

    // Goes from the build zone of that type to the building it holds. The pointer is followed
    // unchecked, so the zone must have its building.
    static BuildingComponent& Building(EObjectType type) {
        for (const auto& ref : Game().buildComponents) {
            if (ref->Type() == type) {
                return *ref->BuildingObject;
            }
        }
        throw std::runtime_error("no zone " + EnumName(type));
    }
    // A cast to a reference throws std::bad_cast on a mismatch, so asking for the wrong class
    // fails the test at once.
    template <class T> static T& BuildingAs(EObjectType type) { return dynamic_cast<T&>(Building(type)); }

    static Resource& Res(EResourceType type) { return Player().resourcesData.GetRes(type); }
    static GameUIScreen& Hud() { return *Corvel::UIManager::GetUIScreen<GameUIScreen>(); }
};

// ---- Exchange

class Exchange : public Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        // Assigning a whole new array drops the shipped rows, which leaves two goods with sums
        // that are easy to work out: wood at 3 and stone at 4.
        PatchContent("assets/exchange.json", [](json& doc) {
            doc["exchanges"] = json::array(
                {{{"resourceType", "Tree"}, {"exchange", 3}}, {{"resourceType", "Stone"}, {"exchange", 4}}});
        });
        SaveProgress([](PlayerData& data) {
            MarkBuilt(data, {EObjectType::WaterMill1, EObjectType::Income1, EObjectType::Exchanger1});
        });
    }

    static const ExchangeResource& Row(EResourceType type) {
        for (const ExchangeResource& row : Hud().ExchangeWindow().exchanges) {
            if (row.type == type) {
                return row;
            }
        }
        throw std::runtime_error("no row");
    }
};

TEST_F(Exchange, StepsSellTenThenTheRestAndDisableTheRow) {
    auto world = Start();
    auto& exchanger = BuildingAs<ExchangerComponent>(EObjectType::Exchanger1);
    ASSERT_TRUE(exchanger.HaveEnergy);
    // 23 splits into two full steps of ten and a rest of three, so one row covers both kinds of
    // sale.
    Res(EResourceType::Tree).SetRes(23);
    Enter(exchanger);
    Run(*world, 1.1f);
    EXPECT_FALSE(Game().CanMove());
    const ExchangeResource& wood = Row(EResourceType::Tree);
    EXPECT_EQ(wood.resourceText->text, "10");
    // The row offers its next step, 10 x 3 = 30, while the total covers everything held, 23 x 3 =
    // 69.
    EXPECT_EQ(wood.moneyText->text, "30");
    EXPECT_EQ(Hud().ExchangeWindow().allCountText->text, "69");

    const int sold[] = {10, 10, 3};
    int held = 23;
    for (int step : sold) {
        ASSERT_TRUE(wood.sellButton->interactable);
        wood.sellButton->Click();
        held -= step;
        EXPECT_EQ(Res(EResourceType::Tree).Res(), held);
    }
    // The steps pay 30 + 30 + 9, which is the 69 the window promised at the start, so selling in
    // parts loses nothing.
    EXPECT_EQ(Res(EResourceType::Money).Res(), 69);
    EXPECT_FALSE(wood.sellButton->interactable);
    // No stone is held either, so once the wood is gone there is nothing left for the sell-all
    // button.
    EXPECT_FALSE(Hud().ExchangeWindow().allSellButton->interactable);

    Hud().ExchangeWindow().closeButton->Click();
    EXPECT_FALSE(Game().CanMove()) << "still closing";
    Run(*world, 0.4f);
    EXPECT_FLOAT_EQ(Hud().ExchangeWindow().window->transform().localScale().x, 0.0f);
    EXPECT_TRUE(Game().CanMove());
}

TEST_F(Exchange, SellAllPaysEveryRowAndTheFirstSaleHidesTheHandForGood) {
    {
        // The inner scope destroys this world before the second one starts, so the later checks
        // see only what reached the save.
        auto world = Start();
        auto& exchanger = BuildingAs<ExchangerComponent>(EObjectType::Exchanger1);
        Res(EResourceType::Tree).SetRes(5);
        Res(EResourceType::Stone).SetRes(7);
        Enter(exchanger);
        Run(*world, 1.1f);
        EXPECT_TRUE(Hud().ExchangeWindow().tutorHand->activeSelf());
        // 5 x 3 + 7 x 4 = 15 + 28 = 43.
        EXPECT_EQ(Hud().ExchangeWindow().allCountText->text, "43");
        Hud().ExchangeWindow().allSellButton->Click();
        EXPECT_EQ(Res(EResourceType::Money).Res(), 43);
        EXPECT_EQ(Res(EResourceType::Tree).Res(), 0);
        EXPECT_EQ(Res(EResourceType::Stone).Res(), 0);
        EXPECT_FALSE(Hud().ExchangeWindow().tutorHand->activeSelf());
        EXPECT_FALSE(Player().firstExchange);
    }
    auto world = Start();
    EXPECT_FALSE(Player().firstExchange);
    // A single piece of wood is enough to make the pad fill, so the window opens and the hand had
    // its chance to show.
    Res(EResourceType::Tree).SetRes(1);
    Enter(BuildingAs<ExchangerComponent>(EObjectType::Exchanger1));
    Run(*world, 1.1f);
    EXPECT_FALSE(Hud().ExchangeWindow().tutorHand->activeSelf());
}

// Until the first sale the hand presses the sell button of a row the current
// mission does not need (never SELL ALL, which would sell that too), and the
// map is dimmed behind the window while it is open.
TEST_F(Exchange, TheHandPointsAtASaleThatSparesTheMissionAndTheMapIsDimmed) {
    struct Case {
        int missionIndex;
        int wood, stone;
        std::optional<EResourceType> handOn;
    };
    const Case cases[] = {
        {0, 5, 3, EResourceType::Stone}, // the first mission collects wood
        {0, 5, 0, std::nullopt},         // nothing to sell that it does not need
        {AllMissionsDone, 5, 3, EResourceType::Tree},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missionIndex);
        SaveProgress([&](PlayerData& data) {
            MarkBuilt(data, {EObjectType::WaterMill1, EObjectType::Income1, EObjectType::Exchanger1});
            data.wiresTutor = false;
            data.missionIndex = c.missionIndex;
            data.resourcesData.GetRes(EResourceType::Tree).SetRes(c.wood);
            data.resourcesData.GetRes(EResourceType::Stone).SetRes(c.stone);
        });
        auto world = Start();
        ASSERT_TRUE(RunUntil(
            *world, [] { return Game().CanMove(); }, 15));
        auto& exchanger = BuildingAs<ExchangerComponent>(EObjectType::Exchanger1);
        ASSERT_TRUE(WalkTo(*world, exchanger.ZoneFiller->transform().position(), 0.5f)) << Where();
        const ExchangeSellWindow& window = Hud().ExchangeWindow();
        ASSERT_TRUE(RunUntil(
            *world, [&] { return window.window->transform().localScale().x == 1.0f; }, 3));
        EXPECT_GT(Hud().MapDim()->color.a, 0.7f);
        if (c.handOn) {
            EXPECT_TRUE(window.tutorHand->activeSelf());
            EXPECT_EQ(window.tutorHand->transform().parent(), &Row(*c.handOn).sellButton->transform());
        } else {
            EXPECT_FALSE(window.tutorHand->activeSelf());
        }
        window.closeButton->Click();
        Run(*world, 0.4f);
        EXPECT_EQ(Hud().MapDim()->color.a, 0.0f);
        engine::SignalHub::Reset();
    }
}

TEST_F(Exchange, MoneyOnlyOrAnUnpoweredExchangerNeverFillsThePad) {
    auto world = Start();
    auto& exchanger = BuildingAs<ExchangerComponent>(EObjectType::Exchanger1);
    engine::GameObject& ring = exchanger.ZoneFiller->FillImage->gameObject();
    // Money is not for sale, so even 500 of it gives the exchanger nothing to do.
    Res(EResourceType::Money).SetRes(500);
    Enter(exchanger);
    EXPECT_FALSE(ring.activeSelf());
    Leave(exchanger);

    Res(EResourceType::Tree).SetRes(5);
    // Wood is in stock by now, so the missing power is the one thing left that can keep the pad
    // from filling.
    exchanger.Connect(false);
    EXPECT_FALSE(exchanger.WorkObjects.front()->activeSelf());
    Enter(exchanger);
    // Longer than the 1.1 s that opens the window in the other tests, so a fill that had started
    // would show.
    Run(*world, 1.2f);
    EXPECT_FALSE(ring.activeSelf());
    EXPECT_TRUE(Game().CanMove());
}

TEST_F(Exchange, ASaleBeyondTheCeilingKeepsTheCeiling) {
    auto world = Start();
    // Only five units fit below the ceiling while the sale is worth three times MaxAmount. The sum
    // has to be capped without wrapping round, and the wood is used up all the same.
    Res(EResourceType::Money).SetRes(Resource::MaxAmount - 5);
    Res(EResourceType::Tree).SetRes(Resource::MaxAmount);
    Enter(BuildingAs<ExchangerComponent>(EObjectType::Exchanger1));
    Run(*world, 1.1f);
    Hud().ExchangeWindow().allSellButton->Click();
    EXPECT_EQ(Res(EResourceType::Money).Res(), Resource::MaxAmount);
    EXPECT_EQ(Res(EResourceType::Tree).Res(), 0);
}

// ---- Elevator

class Elevator : public Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        SaveProgress([](PlayerData& data) {
            MarkBuilt(data, {EObjectType::WindMill1, EObjectType::Elevator});
        });
    }
    // The pad is a component of its own, apart from the building that carries the power, so it is
    // searched for in the scene and not reached through Building.
    static ElevatorComponent& Pad(engine::World& world) {
        return *world.scene().FindObjectOfType<ElevatorComponent>();
    }
};

TEST_F(Elevator, RidesUpWithThePlayerThenDownAndGivesTheWalkBack) {
    auto world = Start();
    ASSERT_TRUE(Building(EObjectType::Elevator).HaveEnergy);
    ElevatorComponent& pad = Pad(*world);
    engine::Transform& platform = *pad.Platform;
    engine::Transform& rider = Game().playerComponent->transform();
    // Taken before the ride, as the expected heights are measured from here: 19 higher after the
    // first ride, back at this value after the second.
    const float lower = platform.position().y;
    rider.SetPosition(platform.position());
    Run(*world, 0.2f);

    Enter(pad);
    Run(*world, 1.05f);
    auto& system = *world->scene().FindObjectOfType<ElevatorSystem>();
    ASSERT_TRUE(system.IsMoving());
    EXPECT_FALSE(Game().CanMove());
    // The player is carried by being made a child of the platform, so the parent link must exist
    // during the ride and be gone after it.
    EXPECT_EQ(rider.parent(), &platform);
    // Measured once the ride has begun; the same offset must hold on the way and after the player
    // is released.
    const engine::Vec3 offset = rider.position() - platform.position();
    world->input().SetStick({1, 0}); // steering does nothing during the ride
    // The two runs bracket the end of the ride: still moving after 3.5 s, finished after 3.9 s.
    Run(*world, 3.5f);
    EXPECT_TRUE(system.IsMoving());
    EXPECT_NEAR(glm::distance(rider.position() - platform.position(), offset), 0.0f, 0.05f);
    // The stick is let go before the ride ends, or the player would walk off as soon as movement
    // is given back and spoil the offset check.
    world->input().SetStick({0, 0});
    Run(*world, 0.4f);
    EXPECT_FALSE(system.IsMoving());
    EXPECT_NEAR(platform.position().y, lower + 19, 0.1f); // stops within 0.1 of the stop
    EXPECT_EQ(rider.parent(), nullptr);
    EXPECT_NEAR(glm::distance(rider.position() - platform.position(), offset), 0.0f, 0.05f);
    EXPECT_TRUE(Game().CanMove());
    EXPECT_TRUE(Game().playerComponent->GroundComponent()->NeedsGrounding());

    // A new ride needs a new entry; the next goes down.
    Leave(pad);
    rider.SetPosition(platform.position());
    Enter(pad);
    // One run covers the filling of the pad and the whole way down.
    Run(*world, 1.05f + 4.0f);
    EXPECT_NEAR(platform.position().y, lower, 0.1f);
}

TEST_F(Elevator, LeavingEarlyOrAnUnpoweredHouseStartsNoRide) {
    auto world = Start();
    ElevatorComponent& pad = Pad(*world);
    auto& system = *world->scene().FindObjectOfType<ElevatorSystem>();
    Enter(pad);
    Run(*world, 0.5f);
    Leave(pad);
    // Together with the half second before, this is longer than the 1.05 s that starts a ride, so
    // a fill that went on after the exit would be noticed.
    Run(*world, 1.0f);
    EXPECT_FALSE(system.IsMoving());
    EXPECT_FALSE(pad.ZoneFiller->FillImage->gameObject().activeSelf());

    // Power is cut at the building, while the entry goes to the pad, so the pad has to take the
    // building's state into account.
    Building(EObjectType::Elevator).Connect(false);
    Enter(pad);
    Run(*world, 1.2f);
    EXPECT_FALSE(system.IsMoving());
    EXPECT_TRUE(Game().CanMove());
}

// ---- Player upgrades

class PlayerUpgrades : public Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        PatchContent("assets/player_upgrades.json", [](json& doc) {
            for (json& asset : doc["assets"]) {
                if (asset["id"] == "PlayerSpeed") {
                    asset["BasePrice"] = 100;
                    // The fraction is there on purpose for the price table below, where it makes
                    // the rounding visible.
                    asset["PriceModifier"] = 50.5;
                    asset["MaxLevel"] = 5;
                }
            }
        });
        SaveProgress([](PlayerData& data) {
            MarkBuilt(data, {EObjectType::WaterMill1, EObjectType::WaterMill2, EObjectType::Income2,
                             EObjectType::PlayerUpgrade1});
        });
    }
    static UpgradeUIScreen& Window() { return *Corvel::UIManager::GetUIScreen<UpgradeUIScreen>(); }
    static UpgradeButtonComponent& Row(EUpgradeType type) {
        for (const auto& row : Window().UpgradeButtonList()) {
            if (row->Type() == type) {
                return *row;
            }
        }
        throw std::runtime_error("no row");
    }
    // Enters the house and waits out the fill and the opening. It does not check that the window
    // came up, because behind a reward window it stays closed.
    void Open(engine::World& world) {
        Enter(BuildingAs<PlayerUpgradeComponent>(EObjectType::PlayerUpgrade1));
        Run(world, 1.6f);
    }
};

TEST_F(PlayerUpgrades, PurchasesRaiseLevelPriceAndSpeedUpToTheLastLevel) {
    auto world = Start();
    EXPECT_FALSE(Window().IsOpen());
    Res(EResourceType::Money).SetRes(10000);
    Open(*world);
    ASSERT_TRUE(Window().IsOpen());
    EXPECT_FALSE(Game().CanMove());
    UpgradeButtonComponent& speed = Row(EUpgradeType::PlayerSpeed);
    auto& movement = *world->scene().FindObjectOfType<PlayerMovementSystem>();
    const float baseSpeed = movement.BaseMoveSpeed();

    struct Step {
        const char* level;
        const char* price;
        int paid;
    };
    const Step steps[] = {
        {"Level 1", "100", 100}, {"Level 2", "150", 150}, {"Level 3", "201", 201}, {"Level 4", "251", 251}};
    // Each row says what its level gives now and next.
    EXPECT_EQ(speed.EffectText()->text, "speed 5, next 5.75");
    EXPECT_EQ(Row(EUpgradeType::PlayerCapacity).EffectText()->text, "carry 10, next 15");
    int money = 10000;
    for (const Step& step : steps) {
        EXPECT_EQ(speed.LevelText()->text, step.level);
        EXPECT_EQ(speed.PriceText()->text, step.price);
        ASSERT_TRUE(speed.Button()->enabled());
        speed.Button()->Click();
        money -= step.paid;
        EXPECT_EQ(Res(EResourceType::Money).Res(), money);
    }
    // Stored level 4 of 5: shown as the last level, marked, no more purchases.
    EXPECT_EQ(Player().upgradeData.GetLevel(EUpgradeType::PlayerSpeed), 4);
    EXPECT_EQ(speed.LevelText()->text, "Level 5");
    EXPECT_FLOAT_EQ(speed.Slider()->value(), 4.0f);
    EXPECT_TRUE(speed.MaxObject()->activeSelf());
    EXPECT_FALSE(speed.Button()->enabled());
    EXPECT_EQ(speed.EffectText()->text, "speed 8 (top level)");
    speed.Button()->Click();
    EXPECT_EQ(Res(EResourceType::Money).Res(), money);
    EXPECT_GT(movement.BaseMoveSpeed(), baseSpeed);
    EXPECT_EQ(CountEvents("upgrade_player_speed_lvl2"), 1);
    EXPECT_EQ(CountEvents("upgrade_player_speed_lvl5"), 1);

    // Too little money greys the other row.
    Res(EResourceType::Money).SetRes(0);
    Window().CloseButton()->Click();
    EXPECT_FALSE(Window().CloseButton()->interactable);
    Window().CloseButton()->Click(); // ignored while hiding
    Run(*world, 0.3f);
    EXPECT_FALSE(Window().IsOpen());
    EXPECT_TRUE(Game().CanMove());
    Open(*world);
    UpgradeButtonComponent& capacity = Row(EUpgradeType::PlayerCapacity);
    EXPECT_FALSE(capacity.Button()->enabled());
    ASSERT_NE(capacity.GrayMaterial(), nullptr);
    for (const engine::Image* image :
         capacity.Button()->gameObject().GetComponentsInChildren<engine::Image>(true)) {
        EXPECT_EQ(image->material, capacity.GrayMaterial()) << image->gameObject().name;
    }
}

// A purchase shows on the character, once per purchase: the model springs and
// the upgrade sparkle plays; opening the window or a press that cannot buy shows nothing.
TEST_F(PlayerUpgrades, APurchasePlaysTheCharactersUpgradeEffectOnce) {
    auto world = Start();
    Res(EResourceType::Money).SetRes(130);
    PlayerComponent& character = *Game().playerComponent;
    const engine::ParticleEffect& sparkle = *character.UpgradeEffect();
    engine::Transform& model = *character.Model();
    const engine::Vec3 rest = model.localScale();
    const int before = sparkle.playCount();
    // Into the zone in front of the door, then standing there while it fills.
    const engine::Transform& house =
        BuildingAs<PlayerUpgradeComponent>(EObjectType::PlayerUpgrade1).transform();
    ASSERT_TRUE(WalkTo(*world, house.TransformPoint({0, 0, -3.4f}), 0.5f)) << Where();
    ASSERT_TRUE(RunUntil(
        *world, [] { return Window().IsOpen(); }, 3))
        << Where();
    EXPECT_EQ(sparkle.playCount(), before);

    Row(EUpgradeType::PlayerSpeed).Button()->Click(); // 100 of 130
    EXPECT_EQ(Res(EResourceType::Money).Res(), 30);
    EXPECT_EQ(sparkle.playCount(), before + 1);
    EXPECT_TRUE(engine::Tweens().IsTweening(engine::TweenTarget(model)));
    Run(*world, 0.3f);
    EXPECT_EQ(model.localScale(), rest);              // the punch settles where it began
    Row(EUpgradeType::PlayerSpeed).Button()->Click(); // 150: cannot buy
    EXPECT_EQ(sparkle.playCount(), before + 1);
}

TEST_F(PlayerUpgrades, AnUnpoweredHouseOrAnEarlyExitOpensNothing) {
    auto world = Start();
    auto& house = BuildingAs<PlayerUpgradeComponent>(EObjectType::PlayerUpgrade1);
    Enter(house);
    Run(*world, 1.0f);
    Leave(house);
    // The two stays add up to 2 s, more than the 1.6 s Open needs, so an exit that failed to stop
    // the fill would open the window.
    Run(*world, 1.0f);
    EXPECT_FALSE(Window().IsOpen());
    EXPECT_TRUE(Game().CanMove());

    house.Connect(false);
    Enter(house);
    Run(*world, 2.0f);
    EXPECT_FALSE(Window().IsOpen());
    // The player never left the house, so power coming back must not count as a new entry.
    house.Connect(true); // power alone does not open it
    Run(*world, 2.0f);
    EXPECT_FALSE(Window().IsOpen());
}

TEST_F(PlayerUpgrades, OneWindowOwnsTheScreenTheOtherWaitsAndThePlayerStandsStillThroughBoth) {
    // The mission to build the upgrade house is complete at take-up: its reward opens at start.
    SaveProgress([](PlayerData& data) { data.missionIndex = 7; });
    auto world = Start();
    const MissionRewardWindow& reward = Hud().MissionWindow();
    Run(*world, 0.7f);
    ASSERT_FLOAT_EQ(reward.window->transform().localScale().x, 1.0f);
    Open(*world); // standing in the house fills its zone
    EXPECT_FALSE(Window().IsOpen()) << "waits behind the reward";
    EXPECT_FALSE(Game().CanMove());

    reward.claimButton->Click();
    Run(*world, 1.0f);
    EXPECT_FLOAT_EQ(reward.window->transform().localScale().x, 0.0f);
    EXPECT_TRUE(Window().IsOpen()) << "its turn once the reward has closed";
    EXPECT_FALSE(Game().CanMove());
    // The next mission's tour waits behind the window: the map stays on the player.
    CameraController& cameras = *CameraController::Instance();
    Run(*world, 2.5f);
    EXPECT_EQ(cameras.followCamera->priority(), 10);
    EXPECT_EQ(cameras.GetTutorCamera(0).priority(), 0);
    engine::GameObject& bars = *Hud().TourBars();
    const auto barsShown = [&bars] {
        return bars.activeInHierarchy() && bars.transform().children()[0]->localScale().y > 0.99f;
    };
    EXPECT_FALSE(barsShown());

    // Closing it does not free a player whom the next mission's tour holds.
    Window().CloseButton()->Click();
    Run(*world, 0.3f);
    EXPECT_FALSE(Window().IsOpen());
    EXPECT_FALSE(Game().CanMove());
    Run(*world, 1.2f);
    EXPECT_EQ(cameras.GetTutorCamera(0).priority(), 10) << "the tour plays once the window has gone";
    EXPECT_TRUE(barsShown()) << "letterbox bars say the game is showing something";
    ASSERT_TRUE(RunUntil(
        *world, [] { return Game().CanMove(); }, 10));
    Run(*world, 0.4f);
    EXPECT_LT(bars.transform().children()[0]->localScale().y, 0.01f);

    // The other way round: a mission done while the upgrade window is up waits for it.
    Open(*world);
    ASSERT_TRUE(Window().IsOpen());
    Game().playerComponent->MissionProgression(EMissionType::UpgradeWaterMill1);
    Run(*world, 1.0f);
    EXPECT_FALSE(reward.window->activeSelf() && reward.window->transform().localScale().x > 0);
    Window().CloseButton()->Click();
    Run(*world, 1.0f);
    EXPECT_FLOAT_EQ(reward.window->transform().localScale().x, 1.0f);
    EXPECT_FALSE(Game().CanMove());
}

} // namespace
