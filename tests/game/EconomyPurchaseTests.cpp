// Mill upgrades and helper purchases on the shipped map with its shipped prices.
#include "GameTestSupport.h"
#include "construction/BuyHelperComponent.h"
#include "construction/IncomeComponent.h"
#include "construction/MillComponent.h"
#include "construction/MillUpgradeComponent.h"
#include "construction/ZoneFillerComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/records/BinaryRecord.h"
#include "engine/services/Analytics.h"
#include "engine/signals/SignalHub.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Bootstrap.h"
#include "framework/CollisionListener.h"
#include "framework/UIManager.h"
#include "interface/GameUIScreen.h"
#include "model/GameData.h"
#include "model/PlayerData.h"
#include "player/PlayerComponent.h"
#include "resources/HelperComponent.h"

#include <algorithm>
#include <functional>

namespace {

// Plays pad purchases on the main scene and checks what they cost and leave behind. StartWith puts
// an edited save in the preference store and loads the scene from it, and the tests call it before
// they use the lookups that go through Game() and Player(). A purchase is then an Enter on a pad,
// enough run time for its ring to fill, and a Leave. Enter and Leave raise the player's collision
// events by hand, while the last test walks the player on to the pads instead. Results are read
// from the player data, the HUD text and the analytics log.
class Purchase : public GameTest {
protected:
    // A save with the wire tutorial behind it, edited by the test, loaded into `world`.
    void StartWith(engine::World& world, const std::function<void(PlayerData&)>& edit) {
        PlayerData stored;
        stored.firstLaunchCompleted = true;
        stored.wiresTutor = false;
        // The edit runs after the two flags are set, so a test may override them; whatever it
        // leaves alone keeps the defaults of PlayerData.
        edit(stored);
        // The record has to be in the store before the scene loads, because the tests expect
        // buildings, counters and prices to come up from it.
        engine::PreferenceStore::Current().SetString("saveKey", engine::ToBase64Record(stored));
        LoadMainScene(world);
    }

    // Fetches the live counter at each call, so SetRes on it is seen by the pads just as a change
    // during play would be.
    static Resource& Res(EResourceType type) { return Player().resourcesData.GetRes(type); }
    static void Enter(engine::Component& pad) {
        Game().playerComponent->CollisionListener()->TriggerEnterEvent.Invoke(pad.transform());
    }
    static void Leave(engine::Component& pad) {
        Game().playerComponent->CollisionListener()->TriggetExitEvent.Invoke(pad.transform());
    }
    static std::string HudEnergy() {
        return Corvel::UIManager::GetUIScreen<GameUIScreen>()->EnergyText()->text;
    }
    // Counts exact name matches over the whole log, so the result is a running total: five mill
    // upgrades under one name give 5.
    static int CountEvents(const std::string& name) {
        const auto& events = engine::Analytics::Events();
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.name == name; }));
    }
    // Throws instead of returning null when the type is not on the map, so a wrong type fails the
    // test here and not at a later dereference.
    static MillComponent& Mill(EObjectType type) {
        for (const auto& mill : Game().millComponents) {
            if (mill->ObjectType == type) {
                return *mill;
            }
        }
        throw std::runtime_error("no mill " + EnumName(type));
    }
    // The reference belongs to the scene loaded at that moment; after a restart the house has to
    // be looked up again.
    static IncomeComponent& House(EObjectType type) {
        for (const auto& house : Game().incomeComponents) {
            if (house->ObjectType == type) {
                return *house;
            }
        }
        throw std::runtime_error("no house " + EnumName(type));
    }
};

TEST_F(Purchase, WaterMillUpgradesCostMoreEachLevelRaiseOutputAndStopAtTheTop) {
    engine::World world;
    StartWith(world, [](PlayerData& data) {
        data.buildData.GetObjectData(EObjectType::WaterMill1).Build();
        data.resourcesData.GetRes(EResourceType::Tree).SetRes(19);
    });
    MillComponent& mill = Mill(EObjectType::WaterMill1);
    MillUpgradeComponent& pad = *mill.MillUpgrade;
    PriceZoneFillerComponent& filler = *pad.ZoneFiller;
    // The edit builds this one mill, so the HUD balance equals its output at level 0: 4 +
    // trunc(1.5 x 0) = 4.
    EXPECT_EQ(HudEnergy(), "4");
    EXPECT_EQ(filler.PriceText->text, "20");

    // One short of the first price: the pad stays gray and nothing is bought.
    Run(world, 0.2f);
    // The red channel stands for the pad's state throughout: 0.5 is gray and out of reach, 1.0 is
    // white and affordable.
    EXPECT_FLOAT_EQ(filler.Back->color.r, 0.5f);
    Enter(pad);
    Run(world, 1.5f);
    Leave(pad);
    EXPECT_EQ(Player().upgradeData.GetMillLevel(EObjectType::WaterMill1), 0);
    EXPECT_EQ(Res(EResourceType::Tree).Res(), 19);

    struct Step {
        int price;
        const char* output; // the mill's output (and the balance) after the upgrade
    };
    // basePrice 20, priceModifier 3; output 4 + trunc(1.5 x level).
    const Step steps[] = {{20, "5"}, {23, "7"}, {26, "8"}, {29, "10"}, {32, "11"}};
    // The row index is the level before the purchase. At level 1 the price is 20 + 3 x 1 = 23, and
    // buying it brings level 2 with output 4 + trunc(3.0) = 7.
    for (int level = 0; level < 5; ++level) {
        SCOPED_TRACE(level);
        // Holding exactly the price tests the boundary, and the zero left afterwards shows that
        // the amount taken is the amount displayed.
        Res(EResourceType::Tree).SetRes(steps[level].price);
        Run(world, 0.2f);
        EXPECT_EQ(filler.PriceText->text, std::to_string(steps[level].price));
        EXPECT_FLOAT_EQ(filler.Back->color.r, 1.0f);
        Enter(pad);
        Run(world, 1.5f);
        // The exit ends this visit, so the Enter of the next round counts as a new one.
        Leave(pad);
        EXPECT_EQ(Res(EResourceType::Tree).Res(), 0);
        EXPECT_EQ(Player().upgradeData.GetMillLevel(EObjectType::WaterMill1), level + 1);
        EXPECT_EQ(HudEnergy(), steps[level].output);
        EXPECT_EQ(mill.EnergyCountText->text, steps[level].output);
    }
    EXPECT_EQ(CountEvents("upgrade_mill_1"), 5);

    // At the top level the pad is gone and entering the mill takes nothing.
    Run(world, 1.0f);
    EXPECT_FALSE(pad.gameObject().GetComponent<engine::Collider>()->enabled());
    EXPECT_EQ(filler.transform().localScale(), engine::Vec3{0});
    // 500 is far above the last price of 32, so a counter that stays put cannot be explained by a
    // lack of wood.
    Res(EResourceType::Tree).SetRes(500);
    // Enter invokes the event directly and so gets past the disabled collider; the purchase logic
    // itself has to refuse at the top level.
    Enter(pad);
    Run(world, 1.5f);
    EXPECT_EQ(Res(EResourceType::Tree).Res(), 500);
    EXPECT_EQ(Player().upgradeData.GetMillLevel(EObjectType::WaterMill1), 5);
}

// A helper pad says what its helper will mine, so a player can tell whether it helps.
TEST_F(Purchase, EveryHelperPadSaysWhatItsHelperMines) {
    engine::World world;
    StartWith(world, [](PlayerData&) {});
    ASSERT_EQ(Game().incomeComponents.size(), 7u);
    for (const auto& ref : Game().incomeComponents) {
        const IncomeComponent& house = *ref;
        const engine::Transform* label = house.BuyHelper->ZoneFiller->transform().Find("Subtitle");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->gameObject().GetComponent<engine::Text>()->text,
                  house.Helper->ResourceType() == EResourceType::Stone ? "mines stone" : "mines wood")
            << EnumName(house.ObjectType);
    }
}

TEST_F(Purchase, HelperIsBoughtAtExactlyItsPriceSavedAndRegisteredOnceAfterARestart) {
    engine::World world;
    StartWith(world, [](PlayerData& data) {
        data.buildData.GetObjectData(EObjectType::WaterMill1).Build();
        data.buildData.GetObjectData(EObjectType::Income1).Build();
        data.resourcesData.GetRes(EResourceType::Money).SetRes(59);
    });
    IncomeComponent& house = House(EObjectType::Income1);
    ASSERT_TRUE(house.HaveEnergy);
    BuyHelperComponent& pad = *house.BuyHelper;
    HelperComponent& helper = *house.Helper;
    const auto registered = [](HelperComponent& h) {
        const auto& helpers = Game().helperComponents;
        const auto& characters = Game().characterComponents;
        return std::pair{
            std::count_if(helpers.begin(), helpers.end(), [&](const auto& r) { return r.Get() == &h; }),
            std::count_if(characters.begin(), characters.end(),
                          [&](const auto& r) { return r.Get() == &h; })};
    };

    EXPECT_TRUE(pad.gameObject().activeInHierarchy());
    EXPECT_EQ(pad.ZoneFiller->PriceText->text, "60");
    EXPECT_FLOAT_EQ(pad.ZoneFiller->Back->color.r, 0.5f);
    Enter(pad);
    Run(world, 1.5f);
    Leave(pad);
    EXPECT_FALSE(Player().helpersData.GetObjectData(EObjectType::Income1).IsBuy());
    EXPECT_EQ(Res(EResourceType::Money).Res(), 59);
    // Offered, the helper is shrunk away and switched off, and stays off.
    EXPECT_FALSE(helper.gameObject().activeSelf());
    EXPECT_EQ(helper.transform().localScale(), engine::Vec3{0});

    // The counter change alone turns the pad white.
    Res(EResourceType::Money).SetRes(60);
    EXPECT_FLOAT_EQ(pad.ZoneFiller->Back->color.r, 1.0f);
    EXPECT_FALSE(helper.gameObject().activeSelf());
    Enter(pad);
    Run(world, 1.5f);
    Leave(pad);
    EXPECT_TRUE(Player().helpersData.GetObjectData(EObjectType::Income1).IsBuy());
    EXPECT_EQ(Res(EResourceType::Money).Res(), 0);
    EXPECT_EQ(CountEvents("upgrade_house_1"), 1);
    EXPECT_EQ(registered(helper), (std::pair<std::ptrdiff_t, std::ptrdiff_t>{1, 1}));
    EXPECT_TRUE(helper.gameObject().activeInHierarchy());
    EXPECT_EQ(helper.transform().localScale(), engine::Vec3{1});
    // Counter changes come in bursts while mining; each target keeps one running scale.
    Run(world, 0.5f);
    for (int i = 0; i < 3; ++i) {
        Res(EResourceType::Tree).SetRes(i + 1);
    }
    EXPECT_EQ(engine::Tweens().Kill(helper.transform(), true), 1);
    EXPECT_EQ(engine::Tweens().Kill(pad.transform(), true), 1);

    // The restart reloads the scene in this world: listeners of the old scene must stay quiet.
    Corvel::Bootstrap::Instance()->GameRestart(0);
    engine::Ref<IncomeComponent> before(house);
    Run(world, 0.5f);
    EXPECT_FALSE(before) << "the old scene's house is gone";
    IncomeComponent& again = House(EObjectType::Income1);
    EXPECT_TRUE(Player().helpersData.GetObjectData(EObjectType::Income1).IsBuy());
    HelperComponent& helperAgain = *again.Helper;
    EXPECT_EQ(helperAgain.transform().localScale(), engine::Vec3{1});
    for (int i = 0; i < 3; ++i) {
        Res(EResourceType::Stone).SetRes(i + 1);
        Run(world, 0.2f);
    }
    EXPECT_EQ(registered(helperAgain), (std::pair<std::ptrdiff_t, std::ptrdiff_t>{1, 1}));
    EXPECT_FALSE(again.BuyHelper->gameObject().GetComponent<engine::Collider>()->enabled());
    EXPECT_EQ(CountEvents("upgrade_house_1"), 1);
}

// The price is checked again when the ring is full: a counter that fell during
// the fill buys nothing and takes nothing.
TEST_F(Purchase, APriceThatFallsOutOfReachDuringTheFillBuysNothing) {
    engine::World world;
    StartWith(world, [](PlayerData& data) {
        data.buildData.GetObjectData(EObjectType::WaterMill1).Build();
        data.buildData.GetObjectData(EObjectType::Income1).Build();
        data.resourcesData.GetRes(EResourceType::Money).SetRes(60);
        data.resourcesData.GetRes(EResourceType::Tree).SetRes(20);
        data.missionIndex = AllMissionsDone; // no tour holds the player still
    });
    BuyHelperComponent& helperPad = *House(EObjectType::Income1).BuyHelper;
    MillUpgradeComponent& millPad = *Mill(EObjectType::WaterMill1).MillUpgrade;
    struct Case {
        engine::Component& pad;
        const ZoneFillerComponent& filler;
        EResourceType resource;
        const char* event;
        std::function<bool()> bought;
    };
    const Case cases[] = {
        {helperPad, *helperPad.ZoneFiller, EResourceType::Money, "upgrade_house_1",
         [] { return Player().helpersData.GetObjectData(EObjectType::Income1).IsBuy(); }},
        {millPad, *millPad.ZoneFiller, EResourceType::Tree, "upgrade_mill_1",
         [] { return Player().upgradeData.GetMillLevel(EObjectType::WaterMill1) > 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        ASSERT_TRUE(WalkTo(world, c.pad.transform().position(), 0.5f)) << Where();
        ASSERT_TRUE(RunUntil(
            world, [&] { return c.filler.FillImage->gameObject().activeSelf(); }, 1.0f));
        const int held = Res(c.resource).Res() - 1;
        Res(c.resource).SetRes(held);
        Run(world, 1.5f);
        EXPECT_FALSE(c.bought());
        EXPECT_EQ(Res(c.resource).Res(), held);
        EXPECT_EQ(CountEvents(c.event), 0);
    }
}

} // namespace

namespace {

// A pad that cannot start says on it what is missing; walked onto with the stick.
TEST_F(Purchase, APadThatCannotBePaidSaysWhatIsMissing) {
    struct Case {
        const char* name;
        std::function<void(PlayerData&)> edit;
        std::function<ZoneFillerComponent&()> pad;
        const char* said;
    };
    const Case cases[] = {
        {"mill upgrade, load full of the wrong kind",
         [](PlayerData& data) {
             data.resourcesData.GetRes(EResourceType::Tree).SetRes(18);
             data.resourcesData.GetRes(EResourceType::Stone).SetRes(2);
         },
         []() -> ZoneFillerComponent& { return *Mill(EObjectType::WaterMill1).MillUpgrade->ZoneFiller; },
         "Need 2 more wood"},
        {"helper, short of money",
         [](PlayerData& data) {
             data.buildData.GetObjectData(EObjectType::Income1).Build();
             data.resourcesData.GetRes(EResourceType::Money).SetRes(5);
         },
         []() -> ZoneFillerComponent& { return *House(EObjectType::Income1).BuyHelper->ZoneFiller; },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SignalHub::Reset();
        engine::World world;
        StartWith(world, [&](PlayerData& data) {
            data.missionIndex = AllMissionsDone;
            data.buildData.GetObjectData(EObjectType::WaterMill1).Build();
            c.edit(data);
        });
        Run(world, 0.2f);
        ZoneFillerComponent& filler = c.pad();
        engine::Text& hint = *filler.HintText;
        EXPECT_FALSE(hint.gameObject().activeSelf());
        ASSERT_TRUE(WalkTo(world, filler.transform().position(), 0.4f)) << Where();
        Run(world, 0.3f);
        EXPECT_TRUE(hint.gameObject().activeSelf());
        if (c.said != nullptr) {
            EXPECT_EQ(hint.text, c.said);
        } else {
            EXPECT_EQ(hint.text.rfind("Need ", 0), 0u) << hint.text;
            EXPECT_NE(hint.text.find(" more money"), std::string::npos) << hint.text;
        }
        EXPECT_FALSE(filler.FillImage->gameObject().activeSelf()); // no ring: nothing starts
        Run(world, 3.0f);
        EXPECT_FALSE(hint.gameObject().activeSelf()) << "said briefly";
    }
}

} // namespace
