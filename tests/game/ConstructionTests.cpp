// Build zones, energy and income on the shipped map, run headless on a
// private copy of the content so a test can change prices and outputs.
#include "GameTestSupport.h"
#include "construction/BuildComponent.h"
#include "construction/BuildPartComponent.h"
#include "construction/BuildingComponent.h"
#include "construction/ConstructionTypes.h"
#include "construction/EnergySystem.h"
#include "construction/FillZoneExtension.h"
#include "construction/IncomeComponent.h"
#include "construction/IncomeSystem.h"
#include "construction/MillComponent.h"
#include "construction/WireComponent.h"
#include "construction/ZoneFillerComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render_data/MeshRenderer.h"
#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"
#include "engine/signals/SignalHub.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Bootstrap.h"
#include "framework/CollisionListener.h"
#include "interface/GameUIScreen.h"
#include "model/GameData.h"
#include "model/GameSession.h"
#include "model/GameSignals.h"
#include "model/PlayerData.h"
#include "player/PlayerComponent.h"
#include "resources/ResourcesTypes.h"
#include "resources/StackComponent.h"

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Shared ground for the building tests. The usual order is to patch the content or save progress
// first, then start the world, because both are read while the game loads. The static helpers look
// into the running game and so need a started one.
class Construction : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        CopyContent();
        // Pulses are recorded for the whole process, so they are cleared to let a test expect an
        // exact number of them.
        engine::Haptics::Reset();
    }

    // Rewrites one build asset in the copied content, so call it before Start(). A negative
    // subtractEnergy, the default, keeps the energy cost in the file. An id that matches nothing
    // changes nothing and raises no error.
    void SetPrice(const std::string& id, int price, int subtractEnergy = -1) {
        PatchContent("assets/builds.json", [&](json& doc) {
            for (json& asset : doc["assets"]) {
                if (asset["id"] == id) {
                    asset["BuildPrice"] = price;
                    if (subtractEnergy >= 0) {
                        asset["SubtractEnergy"] = subtractEnergy;
                    }
                }
            }
        });
    }

    // Returns the first zone of the type and throws if there is none, so callers can use the
    // result without a null check.
    static BuildComponent& Zone(EObjectType type) {
        for (const auto& ref : Game().buildComponents) {
            if (ref->Type() == type) {
                return *ref;
            }
        }
        throw std::runtime_error("no zone " + EnumName(type));
    }
    static std::string Label(EObjectType type) { return Zone(type).ZoneFiller->PriceText->text; }
    static void GiveWood(int amount) { Player().resourcesData.GetRes(EResourceType::Tree).SetRes(amount); }
    static int WoodHeld() { return Player().resourcesData.GetRes(EResourceType::Tree).Res(); }
    // Reads the amount from the player's data and not from the zone, which lets a test compare it
    // before and after a restart.
    static int Paid(EObjectType type) { return Player().buildData.GetObjectData(type).Current(); }
};

// Uses a bare world with a filler and a ring, without the main scene, so nothing but the fill
// itself can run the action.
TEST_F(Construction, ZoneFillRunsItsActionOnlyWhenFullAndOnlyOnce) {
    engine::World world;
    auto& object = world.scene().CreateObject("Zone");
    auto& ringObject = world.scene().CreateObject("Ring");
    auto& ring = ringObject.AddComponent<engine::Image>();
    auto& filler = object.AddComponent<ZoneFillerComponent>();
    filler.FillImage = ring;
    // Hidden first, so the check after entering proves that the enter call shows it.
    ringObject.SetActive(false);
    int done = 0;

    // Leaving half-way: hidden, no action.
    FillZoneExtension::EnterFillZone(
        filler, [&] { ++done; }, 1.0f);
    EXPECT_TRUE(ringObject.activeSelf());
    Run(world, 0.5f);
    FillZoneExtension::ExitFillZone(filler);
    // A whole further second passes after leaving, enough to finish the fill if it had merely been
    // hidden and not cancelled.
    Run(world, 1.0f);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(ringObject.activeSelf());

    // A second enter during the fill neither restarts it nor adds an action.
    FillZoneExtension::EnterFillZone(
        filler, [&] { ++done; }, 1.0f);
    Run(world, 0.5f);
    const float halfway = ring.fillAmount();
    FillZoneExtension::EnterFillZone(
        filler, [&] { done += 100; }, 1.0f);
    // No time has passed since the second enter, so a restart would show up as 0 here.
    EXPECT_FLOAT_EQ(ring.fillAmount(), halfway);
    Run(world, 0.6f);
    // 0.5 s and 0.6 s together pass the one-second fill. Had the second enter restarted it, done
    // would still be 0, and had its action been taken on, done would have grown by 100.
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(ring.fillAmount(), 1.0f);
    EXPECT_TRUE(ringObject.activeSelf()); // a full ring stays until the player leaves

    // Only leaving and coming back starts it again, from 0.
    FillZoneExtension::ExitFillZone(filler);
    FillZoneExtension::EnterFillZone(
        filler, [&] { ++done; }, 1.0f);
    EXPECT_FLOAT_EQ(ring.fillAmount(), 0.0f);
    Run(world, 1.1f);
    EXPECT_EQ(done, 2);
}

// Covers how a building collects its parts: Init gathers the active ones, and the getters then
// split them by level.
TEST_F(Construction, PartsComeInSiblingOrderPerLevel) {
    engine::World world;
    auto& root = world.scene().CreateObject("Building");
    auto& building = root.AddComponent<BuildingComponent>();
    auto add = [&](const char* name, int level) {
        auto& part = world.scene().CreateObject(name, &root.transform()).AddComponent<BuildPartComponent>();
        part.UpgradeLevel = level;
        return &part;
    };
    BuildPartComponent* a = add("A", 0);
    BuildPartComponent* up = add("Up", 1);
    BuildPartComponent* b = add("B", 0);
    // B was created last but now stands first among the siblings, so the expected order {b, a} can
    // come from the hierarchy and not from creation.
    b->transform().SetSiblingIndex(0);
    auto& hidden = world.scene().CreateObject("Hidden", &root.transform());
    hidden.AddComponent<BuildPartComponent>();
    hidden.SetActive(false);

    // Has to come after the children are set up, since visibility and sibling order are what it is
    // tested on. It also hides the parts it gathers, as the last check shows for A.
    building.Init();
    EXPECT_EQ(building.GetBaseParts(), (std::vector<BuildPartComponent*>{b, a}));
    EXPECT_EQ(building.GetUpgradeParts(1), (std::vector<BuildPartComponent*>{up}));
    EXPECT_EQ(building.parts.size(), 3u); // the inactive one is not a part
    EXPECT_FALSE(a->gameObject().activeSelf());
}

// Follows one purchase from start to end: the ring fills, the wood is paid in steps, the payment
// completes the order, and the building then rises. The checks between the Run calls depend on
// this timeline, so changing one duration shifts those after it.
TEST_F(Construction, PlayerWithWoodBuildsTheFirstMill) {
    auto world = Start();
    std::vector<EObjectType> energy, built;
    // Subscribed after Start(), so the lists hold what the purchase causes and nothing sent during
    // loading.
    engine::SignalHub::Get<EnergySignal>().AddListener([&](EObjectType t) { energy.push_back(t); });
    engine::SignalHub::Get<BuildSignal>().AddListener([&](EObjectType t) { built.push_back(t); });
    BuildComponent& zone = Zone(EObjectType::WaterMill1);
    BuildComponent& house = Zone(EObjectType::Income1);
    EXPECT_FALSE(house.gameObject().activeSelf()); // waits for the mill
    EXPECT_EQ(Label(EObjectType::WaterMill1), "0/10");
    EXPECT_FALSE(zone.BuildingObject->gameObject().activeSelf());

    GiveWood(25);
    Enter(zone);
    // The ring takes one second. 0.9 s stops just short of it, and the next 0.15 s brings the
    // total to 1.05 s, when payment has begun.
    Run(*world, 0.9f);
    EXPECT_EQ(Paid(EObjectType::WaterMill1), 0); // the ring is still filling
    Run(*world, 0.15f);
    EXPECT_GT(Paid(EObjectType::WaterMill1), 0);
    Run(*world, 0.5f); // ten steps of one, 0.03 s apart
    EXPECT_EQ(Paid(EObjectType::WaterMill1), 10);
    EXPECT_EQ(WoodHeld(), 15);
    // The saved state counts as built as soon as the price is paid, before the parts have risen.
    // Energy, analytics, the mill count and the next zone are checked at this point too.
    EXPECT_TRUE(Player().buildData.GetObjectData(EObjectType::WaterMill1).IsBuild());
    EXPECT_EQ(energy, std::vector<EObjectType>{EObjectType::WaterMill1});
    EXPECT_EQ(CountEvents("build_mill_1"), 1);
    EXPECT_EQ(Player().millCount, 1);
    EXPECT_EQ(engine::Haptics::Pulses().size(), 1u);
    EXPECT_TRUE(house.gameObject().activeSelf()); // the house zone opens with the mill
    EXPECT_EQ(Label(EObjectType::Income1), "0/10");

    Run(*world, 2.0f); // the mill rises part by part
    // BuildSignal is checked after the rise, and a single entry shows that it is sent once per
    // building.
    EXPECT_EQ(built, std::vector<EObjectType>{EObjectType::WaterMill1});
    MillComponent& mill = dynamic_cast<MillComponent&>(*zone.BuildingObject);
    EXPECT_TRUE(mill.IsBuild);
    EXPECT_TRUE(mill.gameObject().activeSelf());
    for (BuildPartComponent* part : mill.GetBaseParts()) {
        EXPECT_TRUE(part->gameObject().activeSelf());
    }
    // The base parts are all up, but those of level 1 wait for an upgrade. front() relies on the
    // shipped mill having at least one such part.
    EXPECT_TRUE(mill.GetUpgradeParts(1).front()->gameObject().activeSelf() == false);
    EXPECT_EQ(mill.EnergyCountText->text, "4");
    // The mill yields 4 and no consumer is built yet, so the whole yield is left as the balance.
    EXPECT_EQ(Game().resultEnergy, 4);
    EXPECT_EQ(WoodHeld(), 15); // no further step after the price
}

TEST_F(Construction, StepsAreATenthOfThePriceAndTheLastPaysTheRest) {
    // A tenth of 105 is cut to 10, so equal steps miss the price: ten make 100 and eleven make
    // 110. The last payment has to be adjusted to land on 105.
    SetPrice("BuildWaterMill1", 105);
    auto world = Start();
    GiveWood(200);
    Enter(Zone(EObjectType::WaterMill1));
    // Payment starts at 1 s and steps are 0.03 s apart, so 1.02 s catches exactly the first one.
    Run(*world, 1.02f);
    EXPECT_EQ(Paid(EObjectType::WaterMill1), 10);
    Run(*world, 1.0f);
    EXPECT_EQ(Paid(EObjectType::WaterMill1), 105);
    // 200 - 105 = 95, so the last step took no more wood than was owed.
    EXPECT_EQ(WoodHeld(), 95);
}

TEST_F(Construction, AShortPlayerPaysWhatTheyHoldAndStops) {
    // With a price of 100 a full step is 10, more than the 3 pieces held. The step shrinks to what
    // is there instead of being skipped or driving the wood below zero.
    SetPrice("BuildWaterMill1", 100);
    auto world = Start();
    GiveWood(3);
    Enter(Zone(EObjectType::WaterMill1));
    Run(*world, 1.5f);
    EXPECT_EQ(Paid(EObjectType::WaterMill1), 3);
    EXPECT_EQ(WoodHeld(), 0);
    EXPECT_EQ(Label(EObjectType::WaterMill1), "3/100");
}

TEST_F(Construction, EnteringWithoutTheResourceShowsNoRing) {
    auto world = Start();
    BuildComponent& zone = Zone(EObjectType::WaterMill1);
    Enter(zone);
    // Longer than the one-second ring, so a fill that ran unseen would have had time to pay.
    Run(*world, 1.5f);
    EXPECT_FALSE(zone.ZoneFiller->FillImage->gameObject().activeSelf());
    EXPECT_EQ(Paid(EObjectType::WaterMill1), 0);
}

TEST_F(Construction, PartialPaymentSurvivesLeavingAndARestart) {
    SetPrice("BuildWaterMill1", 100);
    {
        // The inner block ends the first world before the second starts, so the later checks see
        // what was saved and not live objects.
        auto world = Start();
        GiveWood(100);
        BuildComponent& zone = Zone(EObjectType::WaterMill1);
        Enter(zone);
        // One second for the ring and then three step intervals. With steps of 10 this ends well
        // short of 100, and the loose bounds below leave room for frame rounding.
        Run(*world, 1.0f + 0.03f * 3);
        Leave(zone);
        Run(*world, 0.5f);
        const int paid = Paid(EObjectType::WaterMill1);
        EXPECT_GE(paid, 20);
        EXPECT_LT(paid, 100);
        // Wood spent and price paid must balance even when the player walks off between steps.
        EXPECT_EQ(WoodHeld(), 100 - paid);
        EXPECT_FALSE(zone.ZoneFiller->FillImage->gameObject().activeSelf());
    }
    // The signal hub is reached through static calls and belongs to no single world, so it is
    // emptied before the next start to drop the listeners of the first run.
    engine::SignalHub::Reset();
    auto world = Start();
    const int paid = Paid(EObjectType::WaterMill1);
    EXPECT_GE(paid, 20);
    EXPECT_EQ(Label(EObjectType::WaterMill1), std::to_string(paid) + "/100");
    Enter(Zone(EObjectType::WaterMill1));
    Run(*world, 1.02f);
    // The ring fills again from the start, but the payment does not: one step of 10 is added to
    // the saved amount.
    EXPECT_EQ(Paid(EObjectType::WaterMill1), paid + 10); // resumes from the saved amount
}

TEST_F(Construction, SavedBuildingsStandAtLoadWithoutCeremony) {
    // The shipped map has a zone for every prerequisite: give one a prerequisite it lacks.
    PatchContent("assets/builds.json", [](json& doc) {
        for (json& asset : doc["assets"]) {
            if (asset["id"] == "BuildWaterMill2") {
                asset["DependenceType"] = "WaterMill4";
            }
        }
    });
    // Marks the mill and the house as built before the game starts, so they are restored by
    // loading and not bought.
    SaveProgress([](PlayerData& p) {
        p.buildData.GetObjectData(EObjectType::WaterMill1).Build();
        p.buildData.GetObjectData(EObjectType::Income1).Build();
    });
    std::vector<EObjectType> built;
    // The world is made by hand here because the listener must be in place before the main scene
    // loads. Subscribing after Start() would miss a signal sent during loading, and the empty list
    // would prove nothing.
    auto world = std::make_unique<engine::World>(engine::WorldOptions{.contentDir = contentCopy});
    engine::SignalHub::Get<BuildSignal>().AddListener([&](EObjectType t) { built.push_back(t); });
    LoadMainScene(*world);
    Run(*world, 1.0f);
    BuildComponent& zone = Zone(EObjectType::Income1);
    EXPECT_TRUE(zone.IsBuild);
    EXPECT_TRUE(zone.BuildingObject->IsBuild);
    EXPECT_TRUE(zone.BuildingObject->gameObject().activeSelf());
    // A finished zone hides its filler by scaling it to 0.
    EXPECT_EQ(zone.ZoneFiller->transform().localScale().x, 0.0f);
    EXPECT_TRUE(built.empty());
    EXPECT_EQ(CountEvents("build_mill_1") + CountEvents("build_house_1"), 0);
    EXPECT_TRUE(engine::Haptics::Pulses().empty());
    // The house uses 2, kept as a negative number, and the mill yields 4, which leaves the balance
    // of 2 checked next.
    EXPECT_EQ(Game().spendEnergy, -2);
    EXPECT_EQ(Game().resultEnergy, 2);
    EXPECT_FALSE(Zone(EObjectType::Income2).gameObject().activeSelf()); // its mill is not built
    // A prerequisite without a zone on this map leaves the scene's visibility alone.
    EXPECT_TRUE(Zone(EObjectType::WaterMill2).gameObject().activeSelf());
}

TEST_F(Construction, EachMillPowersItsConsumersInOrder) {
    // The three houses ask for 6, 6 and 3, which is 15 against the 10 that the mill is given
    // below.
    SetPrice("BuildIncome1", 10, 6);
    SetPrice("BuildIncome2", 10, 6);
    SetPrice("BuildIncome3", 10, 3);
    PatchContent("assets/energy.json", [](json& doc) {
        // Patches the first entry by position, so the test relies on WaterMill1 standing first in
        // energy.json. The order of dependenceTypes is the order in which the houses are served.
        doc["energies"][0]["baseEnergy"] = 10;
        doc["energies"][0]["dependenceTypes"] = {"Income1", "Income2", "Income3"};
    });
    SaveProgress([](PlayerData& p) {
        // With the wires tutorial still on, the houses would be held without power and there would
        // be no distribution to check.
        p.wiresTutor = false;
        for (EObjectType t :
             {EObjectType::WaterMill1, EObjectType::Income1, EObjectType::Income2, EObjectType::Income3}) {
            p.buildData.GetObjectData(t).Build();
        }
    });
    auto world = Start();
    auto powered = [](EObjectType t) { return Zone(t).BuildingObject->HaveEnergy; };
    EXPECT_TRUE(powered(EObjectType::Income1));
    // Income1 takes 6 of 10. Income2 needs 6 and is passed over without ending the round, so
    // Income3 can take 3 of the remaining 4.
    EXPECT_FALSE(powered(EObjectType::Income2)); // 4 left, too little
    EXPECT_TRUE(powered(EObjectType::Income3));  // a cheaper one still fits
    auto& mill = dynamic_cast<MillComponent&>(*Zone(EObjectType::WaterMill1).BuildingObject);
    EXPECT_EQ(mill.EnergyCountText->text, "10");

    // The balance goes negative and turns red, but switches nothing off.
    EXPECT_EQ(Game().resultEnergy, 10 - 15);
    GameUIScreen& hud = *world->scene().FindObjectOfType<GameUIScreen>(true);
    EXPECT_EQ(hud.EnergyText()->text, "-5");
    EXPECT_EQ(hud.EnergyText()->color, world->scene().FindObjectOfType<EnergySystem>(true)->redColor);

    // Wires follow the distribution.
    for (const auto& wire : Game().wireComponents) {
        if (wire->ObjectType == EObjectType::Income2) {
            EXPECT_TRUE(wire->gameObject().activeSelf());
            // A house without power keeps its wire visible and shows it in gray, so material and
            // visibility are checked apart.
            EXPECT_EQ(wire->Meshes().front()->sharedMaterial, wire->GrayMat);
        }
        if (wire->ObjectType == EObjectType::Income3) {
            EXPECT_EQ(wire->Meshes().front()->sharedMaterial, wire->ActiveMat);
        }
    }
}

TEST_F(Construction, WiresTutorialShowsOnlyTheFirstHouseWireAndHoldsTheHouses) {
    SaveProgress([](PlayerData& p) {
        p.buildData.GetObjectData(EObjectType::WaterMill1).Build();
        p.buildData.GetObjectData(EObjectType::Income1).Build();
    });
    auto world = Start();
    // The saved progress leaves this flag alone. The check makes sure that the tutorial really is
    // on, since the rest of the test depends on it.
    EXPECT_TRUE(Player().wiresTutor);
    for (const auto& wire : Game().wireComponents) {
        // Comparing both sides checks two things at once: the Income1 wire is shown, and the wires
        // of all other types are hidden.
        EXPECT_EQ(wire->gameObject().activeSelf(), wire->ObjectType == EObjectType::Income1)
            << EnumName(wire->ObjectType);
    }
    // The mill yields 4 and the house needs 2, so a shortage cannot explain this: the tutorial is
    // what holds the power back.
    EXPECT_FALSE(Zone(EObjectType::Income1).BuildingObject->HaveEnergy);
}

TEST_F(Construction, IncomeIntervalFollowsTheBalance) {
    auto world = Start();
    IncomeSystem& income = *world->scene().FindObjectOfType<IncomeSystem>(true);
    // The limit lies at 25 and is inclusive: 25 gives 45 s and 24 gives 60 s. A negative balance
    // slows income no further than 0 does.
    for (auto [balance, delay] :
         std::vector<std::pair<int, float>>{{25, 45}, {40, 45}, {24, 60}, {0, 60}, {-3, 60}}) {
        // Sets the balance directly, so the rule is tested without building mills and houses to
        // reach each number.
        Game().resultEnergy = balance;
        EXPECT_EQ(income.GetIncomeDelay(), delay) << balance;
    }
}

TEST_F(Construction, PoweredHouseFillsItsPileAndThePlayerTakesIt) {
    SaveProgress([](PlayerData& p) {
        p.wiresTutor = false;
        p.buildData.GetObjectData(EObjectType::WaterMill1).Build();
        p.buildData.GetObjectData(EObjectType::Income1).Build();
    });
    auto world = Start();
    auto& house = dynamic_cast<IncomeComponent&>(*Zone(EObjectType::Income1).BuildingObject);
    ASSERT_TRUE(house.HaveEnergy);
    house.stack->SetCapacity(2);
    std::vector<int> shown;
    engine::SignalHub::Get<ShowInfoSignal>().AddListener([&](int n) { shown.push_back(n); });

    Run(*world, 4.1f); // the first piece comes after 4 s
    EXPECT_EQ(house.stack->ItemsCount(), 1);
    EXPECT_EQ(house.IncomeTime, 60.0f); // balance 2: the slow pace
    Run(*world, 60.0f);
    EXPECT_EQ(house.stack->ItemsCount(), 2);
    Run(*world, 30.0f);
    const float frozen = house.CurrentTime; // a full pile stops the clock
    EXPECT_LT(frozen, 0.2f);
    EXPECT_EQ(house.stack->ItemsCount(), 2);

    Enter(house);
    EXPECT_EQ(house.stack->ItemsCount(), 0);
    EXPECT_EQ(shown, std::vector<int>{40});
    Run(*world, 1.0f);
    EXPECT_NEAR(house.CurrentTime, frozen + 1.0f, 0.02f); // resumes from where it stopped

    // Unpowered, the pile can still be taken but nothing more comes.
    Run(*world, 60.0f);
    EXPECT_EQ(house.stack->ItemsCount(), 1);
    house.Connect(false);
    Run(*world, 70.0f);
    EXPECT_EQ(house.stack->ItemsCount(), 1);
    Enter(house);
    EXPECT_EQ(shown, (std::vector<int>{40, 20}));
}

} // namespace
