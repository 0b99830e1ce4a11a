#include "GameTestSupport.h"
#include "engine/camera/Camera.h"
#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/signals/SignalHub.h"
#include "framework/Bootstrap.h"
#include "model/GameData.h"
#include "model/GameSignals.h"
#include "model/PlayerData.h"
#include "model/UpgradeConfig.h"
#include "player/LookAtCameraComponent.h"
#include "player/PlayerComponent.h"
#include "player/PlayerGroundComponent.h"
#include "player/PlayerMovementSystem.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace {

using PlayerCharacter = GameTest;

// Goes through the current Bootstrap, so the main scene must be loaded first.
PlayerComponent& ThePlayer() {
    return *Corvel::Bootstrap::Instance()->GameData()->playerComponent;
}

TEST_F(PlayerCharacter, CapacityTruncatesTheCurveValue) {
    engine::World world;
    LoadMainScene(world);
    PlayerComponent& player = ThePlayer();
    player.SetCapacity(0);
    EXPECT_EQ(player.Capacity, 10);

    world.content().AddAsset(
        nlohmann::json::parse(R"({"type": "UpgradeConfig", "id": "TestOddCapacity", "Type": "PlayerCapacity",
                                  "BaseValue": 7.9, "ValueModifier": 1, "MaxLevel": 3})"),
        "test");
    auto& helper = world.scene().CreateObject("Helper").AddComponent<CharacterComponent>();
    EXPECT_THROW(helper.SetCapacity(0), std::logic_error);

    engine::World other;
    other.content().AddAsset(
        nlohmann::json::parse(R"({"type": "UpgradeConfig", "id": "TestOddCapacity", "Type": "PlayerCapacity",
                                  "BaseValue": 7.9, "ValueModifier": 1, "MaxLevel": 3})"),
        "test");
    other.content().LoadSceneJson(other.scene(), nlohmann::json::parse(R"({"objects": [{"name": "Miner",
        "components": [{"type": "CharacterComponent", "capacityConfig": "TestOddCapacity"}]}]})"),
                                  "test");
    CharacterComponent& miner = *other.scene().FindObjectOfType<CharacterComponent>();
    miner.SetCapacity(0);
    EXPECT_EQ(miner.Capacity, 7);
    miner.SetCapacity(2);
    EXPECT_EQ(miner.Capacity, 9);
    EXPECT_FALSE(miner.CanRotate());
    EXPECT_TRUE(miner.IsFree());
    for (int i = 0; i < 9; ++i) {
        miner.AddResource(EResourceType::Tree);
    }
    EXPECT_FALSE(miner.IsFree()); // what it holds counts against its capacity
}

TEST_F(PlayerCharacter, SpeedUpgradeAppliesFromTheNextStepAndCapacityUpgradesDoNot) {
    engine::World world;
    LoadMainScene(world);
    auto& movement = *world.scene().FindObjectOfType<PlayerMovementSystem>();
    EXPECT_FLOAT_EQ(movement.BaseMoveSpeed(), 5.0f);
    Player().upgradeData.AddLevel(EUpgradeType::PlayerSpeed);
    engine::SignalHub::Get<UpgradeSignal>().Dispatch(EUpgradeType::PlayerCapacity);
    EXPECT_FLOAT_EQ(movement.BaseMoveSpeed(), 5.0f);
    engine::SignalHub::Get<UpgradeSignal>().Dispatch(EUpgradeType::PlayerSpeed);
    EXPECT_FLOAT_EQ(movement.BaseMoveSpeed(), 5.75f);
}

TEST_F(PlayerCharacter, GradualTurnReversesInAboutPiOverTheTurnSpeed) {
    SaveProgress([](PlayerData&) {}); // no mission tour holding the player still
    engine::World world;
    LoadMainScene(world);
    engine::Transform& body = ThePlayer().transform();
    world.input().SetStick({1, 0});
    Run(world, 0.5f);
    ASSERT_NEAR(body.forward().x, 1.0f, 1e-3f);
    world.input().SetStick({-1, 0});
    // A half turn is pi radians, so dividing by the turn speed in radians per second gives the
    // time it takes.
    const float reversal = 3.14159265f / world.scene().FindObjectOfType<PlayerMovementSystem>()->rotateSpeed;
    // After 60% of that time the body has turned about 108 degrees, so forward x is near -0.31; a
    // body that snapped round would already read -1. The second Run brings the total to 120%.
    Run(world, reversal * 0.6f);
    EXPECT_GT(body.forward().x, -0.9f);
    Run(world, reversal * 0.6f);
    EXPECT_NEAR(body.forward().x, -1.0f, 1e-3f);
}

TEST_F(PlayerCharacter, AirbornePullGrowsPerFrameAndIsKeptOnLanding) {
    engine::World world;
    LoadMainScene(world);
    PlayerGroundComponent& ground = *ThePlayer().GroundComponent();
    Run(world, 0.5f);
    const float settled = ground.VerticalVelocity();
    ThePlayer().transform().SetPosition({0, 6, 0});
    world.Tick(1.0f / 60); // still reads the grounded state of the last move
    EXPECT_FLOAT_EQ(ground.VerticalVelocity(), settled);
    // Three airborne frames take off 1 each. The pull is counted per frame and not per second, so
    // a different tick length would not change this result.
    world.Tick(1.0f / 60);
    world.Tick(1.0f / 60);
    world.Tick(1.0f / 60);
    EXPECT_FLOAT_EQ(ground.VerticalVelocity(), settled - 3);
    Run(world, 4.0f);
    EXPECT_TRUE(ground.IsGrounded());
    // The speed gathered in the fall is not reset by touching the ground, and half a second of
    // standing does not add to it.
    const float landed = ground.VerticalVelocity();
    EXPECT_LT(landed, settled - 3);
    Run(world, 0.5f);
    EXPECT_FLOAT_EQ(ground.VerticalVelocity(), landed);
    EXPECT_NEAR(ThePlayer().transform().position().y, 0.0f, 0.2f);

    // With the ground requirement off there is no pull at all, so the body stays at the height it
    // was put at.
    ground.NeedGrounded(false);
    ThePlayer().transform().SetPosition({0, 6, 0});
    Run(world, 0.5f);
    EXPECT_FLOAT_EQ(ThePlayer().transform().position().y, 6.0f);
}

TEST_F(PlayerCharacter, LookAtLabelsStayParallelToTheScreen) {
    engine::World world;
    auto& cameraObject = world.scene().CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    auto& label = world.scene().CreateObject("Label");
    // Off to the side of the camera on purpose: a label turned towards the camera's position,
    // instead of along its view direction, would fail the check below.
    label.transform().SetPosition({5, 2, 3});
    label.AddComponent<LookAtCameraComponent>();
    for (const engine::Vec3 euler :
         {engine::Vec3{50, 0, 0}, engine::Vec3{20, 135, 0}, engine::Vec3{70, -60, 0}}) {
        camera.transform().SetRotation(engine::math::Euler(euler));
        camera.transform().SetPosition({-3, 9, -4});
        world.Tick(1.0f / 60);
        const engine::Vec3 cameraForward = camera.transform().forward();
        // For unit vectors a dot product of 1 means the same direction, so the label looks the way
        // the camera looks, not back at it.
        EXPECT_NEAR(glm::dot(label.transform().forward(), cameraForward), 1.0f, 1e-3f);
    }
}

} // namespace
