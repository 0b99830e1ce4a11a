/*
 * Plays the main scene frame by frame and checks what comes out of it: HUD text, saved data,
 * movement, camera priorities, mission events and the game registry. A test creates a world, loads
 * the scene through the fixture, acts by setting data, the stick or a signal, then steps frames
 * and reads the result back from live objects. Where an expectation follows an action with no
 * frame between them, the reaction has to happen inside the call itself. Tests about free movement
 * call SaveProgress first, so that the world they load starts from a save with the missions
 * finished.
 */
#include "GameTestSupport.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/records/Base64.h"
#include "engine/records/BinaryRecord.h"
#include "engine/records/RecordSeal.h"
#include "engine/services/Analytics.h"
#include "engine/signals/SignalHub.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Bootstrap.h"
#include "interface/GameUIScreen.h"
#include "model/BuildConfig.h"
#include "model/GameData.h"
#include "model/GameSignals.h"
#include "model/PlayerData.h"
#include "player/CameraController.h"
#include "player/PlayerComponent.h"
#include "progression/MissionsExtension.h"

#include <cmath>

namespace {

using GameScene = GameTest;

// Dereferences the registered player without a check, so a world must have its scene loaded before
// this is called.
PlayerComponent& ThePlayer() {
    return *Corvel::Bootstrap::Instance()->GameData()->playerComponent;
}

GameUIScreen& TheHud(engine::World& world) {
    return *world.scene().FindObjectOfType<GameUIScreen>(true);
}

// Reads the string on screen rather than the stored amount, so a comparison fails if the HUD
// misses a change in the data.
std::string HolderText(engine::World& world, EResourceType type) {
    return TheHud(world).FindHolder(type)->text->text;
}

// Runs two worlds one after the other on the same preference store. The inner blocks destroy the
// first world before the second one loads, so the save is the link between the two runs.
TEST_F(GameScene, FirstLaunchIsRecordedOnceInTheLifeOfTheSave) {
    {
        engine::World world;
        LoadMainScene(world);
        // The default load runs two frames, about 0.033 s, which is still short of the delay.
        EXPECT_EQ(CountEvents("first_game_launch"), 0); // not before 0.1 s
        Run(world, 0.2f);
        EXPECT_EQ(CountEvents("first_game_launch"), 1);
        EXPECT_TRUE(Player().firstLaunchCompleted);
        EXPECT_TRUE(Player().haptic);

        auto& store = engine::PreferenceStore::Current();
        ASSERT_TRUE(store.HasKey("saveKey"));
        PlayerData saved;
        // Undoes the storage layers from the outside in: Base64 text, then the seal, then the
        // binary record. Reading the stored string this way proves that the flag reached the save
        // and not just the live data.
        engine::DecodeRecordInto(engine::UnsealRecord(engine::DecodeBase64(store.GetString("saveKey"))),
                                 saved);
        EXPECT_TRUE(saved.firstLaunchCompleted);
    }
    // Clears the event of the first run, so that the count of zero below speaks for the second run
    // alone.
    engine::Analytics::Reset();
    engine::PreferenceStore::Current().SetString("probe", "x");
    {
        engine::World world;
        LoadMainScene(world);
        // Taken after loading and before the 0.5 s in which a repeated first launch would show.
        // Comparing the whole string also catches a rewrite that changes any other saved field.
        const std::string before = engine::PreferenceStore::Current().GetString("saveKey");
        Run(world, 0.5f);
        EXPECT_EQ(CountEvents("first_game_launch"), 0);
        EXPECT_TRUE(Player().firstLaunchCompleted);
        EXPECT_EQ(engine::PreferenceStore::Current().GetString("saveKey"), before);
    }
}

TEST_F(GameScene, HudShowsTheLoadedAmountsAndTheLoad) {
    PlayerData stored;
    stored.resourcesData.GetRes(EResourceType::Money).SetRes(1234567);
    stored.resourcesData.GetRes(EResourceType::Tree).SetRes(3);
    stored.resourcesData.GetRes(EResourceType::Stone).SetRes(2);
    // The save has to be in the store before the scene loads, because the HUD is checked against
    // it after a single frame.
    engine::PreferenceStore::Current().SetString("saveKey", engine::ToBase64Record(stored));

    engine::World world;
    LoadMainScene(world, 1);
    EXPECT_EQ(HolderText(world, EResourceType::Money), "1234567");
    EXPECT_EQ(HolderText(world, EResourceType::Tree), "3");
    EXPECT_EQ(HolderText(world, EResourceType::Stone), "2");
    // The load is 3 tree plus 2 stone, giving 5. The 1234567 money takes up no capacity.
    EXPECT_EQ(TheHud(world).CapacityText()->text, "5/" + std::to_string(ThePlayer().Capacity));

    // No frame runs between this change and the check, so the label must be updated within the
    // SetRes call.
    Player().resourcesData.GetRes(EResourceType::Money).SetRes(9'999'999);
    EXPECT_EQ(HolderText(world, EResourceType::Money), "9999999");
}

TEST_F(GameScene, FullMarkerFollowsTheLoadAndIgnoresMoney) {
    engine::World world;
    LoadMainScene(world);
    PlayerComponent& player = ThePlayer();
    // A small capacity lets a few units decide the result: 3 is below it and 3 + 2 = 5 fills it
    // exactly.
    player.Capacity = 5;
    engine::GameObject& marker = *player.FullObject();
    auto& resources = Player().resourcesData;

    resources.GetRes(EResourceType::Tree).SetRes(3);
    Run(world, 0.3f);
    EXPECT_FALSE(marker.activeSelf());
    // Reaching the capacity counts as full. The marker becomes active at once, while its scale is
    // checked after a further 0.3 s, when it has had time to grow to 1.
    resources.GetRes(EResourceType::Stone).SetRes(2);
    EXPECT_TRUE(marker.activeSelf());
    Run(world, 0.3f);
    EXPECT_FLOAT_EQ(marker.transform().localScale().x, 1.0f);
    EXPECT_EQ(TheHud(world).CapacityText()->text, "5/5");

    // Money never touches the marker, even when it would disagree with it.
    player.Capacity = 50;
    // The load of 5 is now far below 50, so a fresh comparison would hide the marker. The money
    // change still refreshes the capacity text to 5/50, which shows that the text and the marker
    // follow different rules.
    resources.GetRes(EResourceType::Money).SetRes(77);
    Run(world, 0.3f);
    EXPECT_TRUE(marker.activeSelf());
    EXPECT_EQ(TheHud(world).CapacityText()->text, "5/50");

    player.Capacity = 5;
    // 3 + 1 = 4 is below the capacity of 5, so this change starts hiding the marker.
    resources.GetRes(EResourceType::Stone).SetRes(1);
    EXPECT_TRUE(marker.activeSelf()); // shrinks first
    Run(world, 0.3f);
    EXPECT_FALSE(marker.activeSelf());
}

TEST_F(GameScene, InfoLabelRisesAndHidesAfterOneSecond) {
    engine::World world;
    LoadMainScene(world);
    engine::Text& label = *ThePlayer().InfoText();
    const engine::RectTransform& drawn = *label.gameObject().GetComponent<engine::RectTransform>();
    engine::SignalHub::Get<ShowInfoSignal>().Dispatch(25);
    EXPECT_EQ(label.text, "+25");
    EXPECT_TRUE(label.gameObject().activeSelf());
    // The starting height is read after the signal has shown the label but before any frame has
    // moved it.
    const float rest = drawn.Rect().min.y;
    Run(world, 0.5f);
    EXPECT_TRUE(label.gameObject().activeSelf());
    // What is drawn rises, by more than half a metre in the label's world canvas.
    EXPECT_GT((drawn.Rect().min.y - rest) * drawn.canvas()->worldScale, 0.5f);
    // Brings the total to 1.1 s, or 66 frames, just past the second for which the label stays up.
    Run(world, 0.6f);
    EXPECT_FALSE(label.gameObject().activeSelf());
}

TEST_F(GameScene, WalkingSpeedFollowsTheSquaredDeflection) {
    // The empty edit still matters: SaveProgress itself stores the finished missions, and both
    // walks below load that save.
    SaveProgress([](PlayerData&) {});
    // Builds a new world for each walk, so the second does not begin where the first one ended.
    // The distance is measured over x and z, leaving height out.
    auto walk = [this](engine::Vec2 stick) {
        engine::World world;
        LoadMainScene(world);
        const engine::Vec3 start = ThePlayer().transform().position();
        world.input().SetStick(stick);
        Run(world, 2.0f);
        const engine::Vec3 end = ThePlayer().transform().position();
        return glm::length(engine::Vec2{end.x - start.x, end.z - start.z});
    };
    const float full = walk({1, 0});
    const float half = walk({0.5f, 0});
    // Full deflection covers 10 units in 2 s, which is 5 units per second. Half deflection gives
    // 0.5 * 0.5 = 0.25 of that, about 2.5 units.
    EXPECT_NEAR(full, 10.0f, 0.3f);
    EXPECT_NEAR(half / full, 0.25f, 0.01f);
}

TEST_F(GameScene, CanRotateFollowsTheStickOnlyWhileThePlayerMayMove) {
    SaveProgress([](PlayerData&) {});
    engine::World world;
    LoadMainScene(world);
    PlayerComponent& player = ThePlayer();
    Run(world, 0.1f);
    // The flag is true while the stick rests and turns false once it is deflected.
    EXPECT_TRUE(player.CanRotate());
    world.input().SetStick({0, 1});
    Run(world, 0.1f);
    EXPECT_FALSE(player.CanRotate());

    // Held still: nothing moves and the flag keeps its last value.
    Game().canMove = false;
    // Releasing the stick would normally set the flag back to true, so a flag that stays false
    // shows that it is not updated while movement is barred.
    world.input().SetStick({0, 0});
    const engine::Vec3 at = player.transform().position();
    Run(world, 0.2f);
    EXPECT_FALSE(player.CanRotate());
    world.input().SetStick({1, 0});
    Run(world, 0.2f);
    EXPECT_NEAR(player.transform().position().x, at.x, 1e-4f);
    EXPECT_FALSE(player.CanRotate());

    // With movement allowed again, the resting stick is noticed and the flag recovers without a
    // new push.
    Game().canMove = true;
    world.input().SetStick({0, 0});
    Run(world, 0.1f);
    EXPECT_TRUE(player.CanRotate());
}

TEST_F(GameScene, TourSwitchesSetPrioritiesOnTheNextFrameAndActAFrameLater) {
    engine::World world;
    LoadMainScene(world);
    CameraController& cameras = *CameraController::Instance();
    // Stops the test here if the count differs, since the loop below reads indices 0 to 3 and the
    // last check needs 4 to be out of range.
    ASSERT_EQ(cameras.tutorCameras.size(), 4u);
    int actions = 0;
    // Even with both delays at zero nothing changes inside the call: the first frame sets the
    // priorities and the second runs the action.
    cameras.SwitchTutorCameraWithDelay(2, 0, 0, [&actions] { ++actions; });
    EXPECT_EQ(cameras.followCamera->priority(), 10);
    world.Tick(1.0f / 60);
    EXPECT_EQ(cameras.followCamera->priority(), 0);
    const int expected[] = {0, 0, 10, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cameras.GetTutorCamera(i).priority(), expected[i]) << i;
    }
    EXPECT_EQ(actions, 0);
    world.Tick(1.0f / 60);
    EXPECT_EQ(actions, 1);

    cameras.SwitchToFollow(1.0f, 0.5f);
    // The first argument of SwitchToFollow is the wait before the priorities change: they are
    // unchanged after 0.9 s and switched by 1.1 s.
    Run(world, 0.9f);
    EXPECT_EQ(cameras.followCamera->priority(), 0);
    Run(world, 0.2f);
    EXPECT_EQ(cameras.followCamera->priority(), 10);
    EXPECT_EQ(cameras.GetTutorCamera(2).priority(), 0);
    EXPECT_THROW(cameras.GetTutorCamera(4), std::out_of_range);
}

TEST_F(GameScene, MissionReportsRaiseOnlyTheListedKinds) {
    engine::World world;
    LoadMainScene(world);
    std::vector<EMissionType> raised;
    // Nothing listens yet: the report is lost, not kept for later.
    MissionsExtension::Build(EObjectType::WaterMill1);
    ThePlayer().OnMissionProgression.AddListener([&raised](EMissionType type) { raised.push_back(type); });

    // These kinds sit next to mapped ones: Income7 and Exchanger1 raise a build mission further
    // down, while Income8 and Exchanger2 raise none.
    for (EObjectType unmapped : {EObjectType::WaterMill4, EObjectType::Income8, EObjectType::Exchanger2,
                                 EObjectType::PlayerUpgrade2, EObjectType::None}) {
        MissionsExtension::Build(unmapped);
    }
    // Building and upgrading are mapped separately. Elevator raises a mission when built but none
    // when upgraded.
    for (EObjectType unmapped : {EObjectType::WaterMill4, EObjectType::Income1, EObjectType::Elevator}) {
        MissionsExtension::Upgrade(unmapped);
    }
    // Also proves that the WaterMill1 report sent before the listener was added is not delivered
    // late.
    EXPECT_TRUE(raised.empty());

    MissionsExtension::Build(EObjectType::Income7);
    MissionsExtension::Build(EObjectType::Exchanger1);
    MissionsExtension::Build(EObjectType::Elevator);
    MissionsExtension::Upgrade(EObjectType::WindMill3);
    MissionsExtension::ResourceCollect(EResourceType::Stone);
    // Raises a mission on the player directly, without a lookup from an object or resource type.
    ThePlayer().MissionProgression(EMissionType::GetMoney);
    const std::vector<EMissionType> expected = {EMissionType::BuildIncome7,  EMissionType::BuildExchange,
                                                EMissionType::BuildElevator, EMissionType::UpgradeWindMill3,
                                                EMissionType::GetStone,      EMissionType::GetMoney};
    // Comparing the vectors checks order and number too, so a report raised twice would fail.
    EXPECT_EQ(raised, expected);
}

TEST_F(GameScene, RegistryHoldsTheConfigurationsAndThePlayer) {
    SaveProgress([](PlayerData&) {});
    engine::World world;
    LoadMainScene(world);
    GameData& game = Game();
    EXPECT_EQ(game.resourcesDict.size(), 3u);
    EXPECT_EQ(game.buildDict.at(EObjectType::WaterMill1)->ResourceType, EResourceType::Tree);
    // Compares addresses: the registry must hold the very component that lives in the scene, not
    // another one.
    EXPECT_EQ(game.playerComponent.Get(), world.scene().FindObjectOfType<PlayerComponent>());
    ASSERT_EQ(game.characterComponents.size(), 1u);
    EXPECT_TRUE(game.CanMove());
}

TEST_F(GameScene, HoldingTheStickRightForTenSecondsWalksAboutFiftyUnits) {
    // Clears the launch flag so that the first-launch step runs during the walk. The check at the
    // end sees it set again.
    SaveProgress([](PlayerData& p) { p.firstLaunchCompleted = false; });
    engine::World world;
    LoadMainScene(world, 1);
    const engine::Vec3 start = ThePlayer().transform().position();
    world.input().SetStick({1, 0});
    Run(world, 10.0f);
    const engine::Vec3 end = ThePlayer().transform().position();
    // 10 s at 5 units per second gives 50, the same speed as in the two-second walk above.
    EXPECT_NEAR(end.x - start.x, 50.0f, 1.0f);
    EXPECT_NEAR(end.z, start.z, 0.01f);
    EXPECT_TRUE(Player().firstLaunchCompleted);
    EXPECT_TRUE(engine::PreferenceStore::Current().HasKey("saveKey"));
    // Facing the way it walks.
    EXPECT_NEAR(ThePlayer().transform().forward().x, 1.0f, 1e-3f);
}

} // namespace
