#include "ProgressionTestScene.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "framework/Bootstrap.h"
#include "model/GameData.h"
#include "player/PlayerComponent.h"
#include "player/PlayerGroundComponent.h"
#include "progression/SideArrowScreenComponent.h"
#include "progression/TutorialArrowComponent.h"

#include <algorithm>

namespace {

using GuideArrow = ProgressionTest;

// Both references point into objects owned by the world, so they hold only while that world lives.
// Tests unpack them with a structured binding.
struct Arrowed {
    TutorialArrowComponent& arrow;
    engine::Transform& target;
};

// The player held still at the origin; a target `distance` due east of it.
Arrowed HoldPlayerWithTarget(engine::World& world, float distance) {
    PlayerComponent& player = *Corvel::Bootstrap::Instance()->GameData()->playerComponent;
    // Grounding goes off before the move, so the player can keep the exact origin that every
    // distance here is measured from.
    player.GroundComponent()->NeedGrounded(false);
    player.transform().SetPosition({0, 0, 0});
    auto& target = world.scene().CreateObject("Target");
    target.transform().SetPosition({distance, 0, 0});
    return {*Corvel::Bootstrap::Instance()->GameData()->tutorialArrowComponent, target.transform()};
}

TEST_F(GuideArrow, ExactlyAtTheSwitchDistanceFliesDownAndBobs) {
    engine::World world;
    LoadScene(world);
    auto [arrow, target] = HoldPlayerWithTarget(world, 5.5f);
    // The target stands at 5.5 with a switch distance of 5.5, so this pins the boundary as
    // inclusive: equal already counts as close enough.
    arrow.SetTarget(&target, true, 8, 5.5f);
    EXPECT_TRUE(arrow.gameObject().activeSelf());
    // No frame has run yet; SetTarget itself starts the flight.
    EXPECT_TRUE(arrow.Switching());
    Run(world, 0.35f);
    EXPECT_FALSE(arrow.Switching());
    EXPECT_NEAR(arrow.transform().eulerAngles().x, 90, 0.5f);
    // The bounds start outside any expected height, so the first sample replaces both. The 90
    // frames make 1.5 seconds, long enough to catch both ends of the bob: 8 is the height given to
    // SetTarget, and the top is half a unit above it.
    float low = 100, high = -100;
    for (int i = 0; i < 90; ++i) {
        world.Tick(1.0f / 60);
        const engine::Vec3 p = arrow.transform().position();
        EXPECT_NEAR(p.x, 5.5f, 1e-3f);
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    EXPECT_NEAR(low, 8.0f, 0.02f);
    EXPECT_NEAR(high, 8.5f, 0.02f);
}

TEST_F(GuideArrow, ATargetNamedByTagHasTheLowHeightAndTheShortSwitchDistance) {
    engine::World world;
    LoadScene(world);
    auto [arrow, target] = HoldPlayerWithTarget(world, 2.5f);
    target.gameObject().tag = "GuideTestTarget";
    arrow.SetTarget("GuideTestTarget", true);
    EXPECT_EQ(arrow.Target(), &target);
    EXPECT_FALSE(arrow.NearThePlayer()); // 2.5 away: over the target
    Run(world, 0.35f);
    float low = 100;
    for (int i = 0; i < 90; ++i) {
        world.Tick(1.0f / 60);
        EXPECT_NEAR(arrow.transform().position().x, 2.5f, 1e-3f);
        low = std::min(low, arrow.transform().position().y);
    }
    EXPECT_NEAR(low, 2.0f, 0.02f);

    target.SetPosition({2.6f, 0, 0});
    arrow.SetTarget("GuideTestTarget", true);
    EXPECT_TRUE(arrow.NearThePlayer()); // past 2.5: back over the player
    arrow.SetTarget("NoObjectHasThisTag", true);
    EXPECT_EQ(arrow.Target(), &target);
}

TEST_F(GuideArrow, FarTargetsAreFollowedOverThePlayerAndAMissingTargetOnlyUpdatesSettings) {
    engine::World world;
    LoadScene(world);
    // One hundredth past the switch distance, so the arrow stays with the player.
    auto [arrow, target] = HoldPlayerWithTarget(world, 5.51f);
    arrow.SetTarget(&target, true, 8, 5.5f);
    EXPECT_TRUE(arrow.NearThePlayer());
    Run(world, 0.5f);
    const engine::Vec3 hover = arrow.transform().position();
    EXPECT_NEAR(hover.y, 5, 1e-3f);
    EXPECT_NEAR(hover.x, 0, 1e-3f);
    EXPECT_NEAR(arrow.transform().eulerAngles().y, 90, 0.5f); // level, turned east
    EXPECT_NEAR(arrow.transform().eulerAngles().x, 0, 0.5f);

    // No target: the arrow keeps following, but the new switch distance applies.
    arrow.SetTarget(nullptr, true, 8, 10);
    // A null target does not clear the old one; only Deactivate does, as the end of this test
    // shows.
    EXPECT_EQ(arrow.Target(), &target);
    world.Tick(1.0f / 60);
    // 5.51 is now inside the new distance of 10, so one frame is enough to start the flight.
    EXPECT_TRUE(arrow.Switching());

    // While the target's object is inactive nothing changes.
    Run(world, 0.5f);
    target.gameObject().SetActive(false);
    // With a distance of 1 the target at 5.51 is far again and the arrow ought to return, but the
    // inactive target holds that decision back until it is active once more.
    arrow.SetTarget(nullptr, true, 8, 1);
    const engine::Vec3 frozen = arrow.transform().position();
    Run(world, 0.3f);
    EXPECT_FALSE(arrow.NearThePlayer());
    // Only x is compared, because the bob may still move the arrow up and down.
    EXPECT_NEAR(arrow.transform().position().x, frozen.x, 1e-3f);
    target.gameObject().SetActive(true);
    world.Tick(1.0f / 60);
    EXPECT_TRUE(arrow.NearThePlayer());

    arrow.Deactivate();
    EXPECT_FALSE(arrow.gameObject().activeSelf());
    EXPECT_EQ(arrow.Target(), nullptr);
}

TEST_F(GuideArrow, WalkingAwayMidFlightFinishesTheFlightFirst) {
    engine::World world;
    LoadScene(world);
    auto [arrow, target] = HoldPlayerWithTarget(world, 3);
    arrow.SetTarget(&target, true, 8, 5.5f);
    world.Tick(1.0f / 60);
    // The target at 3 started a flight; this puts the player 23 away, well past 5.5, after a
    // single frame of it.
    Corvel::Bootstrap::Instance()->GameData()->playerComponent->transform().SetPosition({-20, 0, 0});
    Run(world, 0.1f);
    // About 0.12 seconds in, the flight is still under way and the arrow does not yet count as
    // near the player. By about 0.37 seconds it has landed and turned back.
    EXPECT_TRUE(arrow.Switching());
    EXPECT_FALSE(arrow.NearThePlayer());
    Run(world, 0.25f);
    EXPECT_TRUE(arrow.NearThePlayer());
}

// A camera over the origin looking down at 50 degrees, on a 1080 x 1920 screen.
engine::Camera& TiltedCamera(engine::World& world, float yaw) {
    auto& object = world.scene().CreateObject("Main Camera");
    // Camera::main() finds the camera through this tag.
    object.tag = "MainCamera";
    object.transform().SetPosition({0, 15, -12});
    object.transform().SetEulerAngles({50, yaw, 0});
    return object.AddComponent<engine::Camera>();
}

TEST_F(GuideArrow, EdgeIndicatorSitsOnTheInsetBorderTowardTheTarget) {
    engine::World world;
    world.SetScreenSize(1080, 1920);
    engine::Camera& camera = TiltedCamera(world, 0);
    using Side = SideArrowScreenComponent;
    // The point is one unit from the origin, near the middle of the view, yet the result lies on
    // the border: only its direction counts. The inset is 48 pixels on both axes, 1080 - 48 = 1032
    // and 1920 - 48 = 1872, which equals 0.05 of half the screen height.
    const engine::Vec2 east = Side::GetClampedScreenPositionFromWorldPoint({1, 0, 0}, camera, 0.05f);
    EXPECT_NEAR(east.x, 1032, 0.01f);
    EXPECT_NEAR(east.y, 960, 0.01f);
    const engine::Vec2 north = Side::GetClampedScreenPositionFromWorldPoint({0, 0, 1}, camera, 0.05f);
    EXPECT_NEAR(north.x, 540, 0.01f);
    EXPECT_NEAR(north.y, 1872, 0.01f);
    // Unrotated, the arrow points down the screen, so pointing up takes half a turn.
    EXPECT_NEAR(engine::math::EulerAngles(Side::GetScreenRotationFromWorldDirection({0, 0, 1}, camera)).z,
                180, 0.01f);
    // The local down axis of the arrow points along the screen direction.
    const engine::Vec3 down =
        Side::GetScreenRotationFromWorldDirection({1, 0, 0}, camera) * engine::Vec3{0, -1, 0};
    EXPECT_NEAR(down.x, 1, 1e-4f);
    // A turned camera turns the screen direction with it.
    engine::Camera& east90 = TiltedCamera(world, 90);
    // This camera also stands at z -12, so the point is well off its axis, but the answer is still
    // the exact middle column. The camera's turn matters here, not its place.
    const engine::Vec2 ahead = Side::GetClampedScreenPositionFromWorldPoint({1, 0, 0}, east90, 0.05f);
    EXPECT_NEAR(ahead.x, 540, 0.01f);
    EXPECT_NEAR(ahead.y, 1872, 0.01f);
}

TEST_F(GuideArrow, EdgeIndicatorShowsOnlyWhileTheTargetIsOffScreen) {
    engine::World world;
    world.SetScreenSize(1080, 1920);
    TiltedCamera(world, 0);
    auto& centre = world.scene().CreateObject("Centre");
    auto& target = world.scene().CreateObject("Target");
    auto& indicator = world.scene().CreateObject("Indicator");
    auto& arrowObject = world.scene().CreateObject("Arrow");
    arrowObject.transform().SetParent(&indicator.transform(), false);
    auto& side = indicator.AddComponent<SideArrowScreenComponent>();
    side.arrow.Reset(&arrowObject.transform());
    world.Tick(1.0f / 60); // first frame takes the main camera
    side.PreStart(engine::Camera::main(), &centre.transform(), &target.transform());

    target.transform().SetPosition({0, 0, 0}); // in view
    world.Tick(1.0f / 60);
    EXPECT_FALSE(side.Shown());
    EXPECT_EQ(indicator.transform().localScale(), engine::Vec3{0});
    target.transform().SetPosition({400, 0, 0});
    world.Tick(1.0f / 60);
    EXPECT_TRUE(side.Shown());
    EXPECT_EQ(indicator.transform().localScale(), engine::Vec3{1});
    EXPECT_NEAR(indicator.transform().position().x, 1032, 0.5f);
    side.hideIfOnScreen = false; // now shown only while inside
    world.Tick(1.0f / 60);
    EXPECT_FALSE(side.Shown());
    side.hideIfOnScreen = true;
    side.Work(false);
    world.Tick(1.0f / 60);
    EXPECT_FALSE(side.Shown());
    EXPECT_FALSE(arrowObject.activeSelf());

    side.SetIcon("Coin"); // no icon image: nothing to set
    auto& icon = arrowObject.AddComponent<engine::Image>();
    side.icon.Reset(&icon);
    side.SetIcon("Coin");
    EXPECT_EQ(icon.sprite, "Coin");
}

TEST_F(GuideArrow, TheShippedEdgeIndicatorFollowsOnlyTheGuideArrowsTarget) {
    engine::World world;
    LoadScene(world);
    auto [arrow, target] = HoldPlayerWithTarget(world, 400);
    auto* side = world.scene().FindObjectOfType<SideArrowScreenComponent>();
    ASSERT_NE(side, nullptr);
    // Drops any target the loaded scene may have set, so the check starts from an idle guide.
    arrow.Deactivate();
    world.Tick(1.0f / 60);
    world.Tick(1.0f / 60);
    EXPECT_EQ(side->Target.Get(), nullptr); // no second pointer while the guide is idle
    EXPECT_FALSE(side->Shown());

    arrow.SetTarget(&target, true, 8, 5.5f);
    // Two frames let the change reach the indicator whichever of the two components updates first.
    world.Tick(1.0f / 60);
    world.Tick(1.0f / 60);
    EXPECT_EQ(side->Target.Get(), &target);
    EXPECT_TRUE(side->Shown());

    arrow.Deactivate();
    world.Tick(1.0f / 60);
    world.Tick(1.0f / 60);
    EXPECT_FALSE(side->Shown());
}

} // namespace
