#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <cmath>
#include <gtest/gtest.h>

using engine::Vec3;

namespace {

class BrainTest : public ::testing::Test {
protected:
    engine::World world;
    engine::GameObject& eye = world.scene().CreateObject("Main Camera");
    engine::Camera& camera = eye.AddComponent<engine::Camera>();
    engine::GameObject& player = world.scene().CreateObject("Player");
    engine::CameraBrain& brain = world.GetService<engine::CameraBrain>();

    BrainTest() { eye.tag = "MainCamera"; }

    engine::VirtualCamera& Virtual(const char* name, int priority, Vec3 at) {
        auto& o = world.scene().CreateObject(name);
        o.transform().SetPosition(at);
        auto& v = o.AddComponent<engine::VirtualCamera>();
        v.SetPriority(priority);
        return v;
    }
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) {
            world.Tick(1.0f / 60);
        }
    }
};

} // namespace

TEST_F(BrainTest, HighestPriorityIsLiveAndTiesGoToTheLatest) {
    auto& follow = Virtual("Follow", 10, {0, 10, -10});
    auto& tour = Virtual("Tour", 0, {5, 5, 5});
    EXPECT_EQ(brain.Live(), &follow);

    // A switch is seen in the same frame, before any camera pass.
    follow.SetPriority(0);
    tour.SetPriority(10);
    EXPECT_EQ(brain.Live(), &tour);

    // Equal priorities: the one raised most recently wins.
    follow.SetPriority(10);
    EXPECT_EQ(brain.Live(), &follow);
    tour.gameObject().SetActive(false);
    tour.gameObject().SetActive(true); // re-enabling counts as being made live
    EXPECT_EQ(brain.Live(), &tour);
    tour.SetEnabled(false);
    EXPECT_EQ(brain.Live(), &follow);
}

TEST_F(BrainTest, FirstCameraCutsThenSwitchesBlendAndEndExactlyInPlace) {
    auto& follow = Virtual("Follow", 10, {});
    follow.follow = player.transform();
    follow.followOffset = {0, 10, -10};
    follow.lookAt = player.transform();
    auto& tour = Virtual("Tour", 0, {20, 5, 0});
    tour.lookAt = player.transform();

    world.Tick(1.0f / 60);
    EXPECT_FALSE(brain.IsBlending()); // nothing to blend from
    EXPECT_TRUE(engine::math::Approximately(eye.transform().position(), {0, 10, -10}));

    follow.SetPriority(0);
    tour.SetPriority(10);
    world.Tick(1.0f / 60);
    EXPECT_TRUE(brain.IsBlending());
    const Vec3 early = eye.transform().position();
    EXPECT_GT(early.x, 0);
    EXPECT_LT(early.x, 1); // ease in: barely moved after one frame

    Run(1 - 1.0f / 60); // half way through the 2 s blend: ease in-out is at one half
    EXPECT_TRUE(engine::math::Approximately(eye.transform().position(), {10, 7.5f, -5}, 1e-2f));
    Run(1);
    EXPECT_FALSE(brain.IsBlending());
    EXPECT_TRUE(engine::math::Approximately(eye.transform().position(), {20, 5, 0}));
    const Vec3 look = glm::normalize(Vec3{-20, -5, 0});
    EXPECT_TRUE(engine::math::Approximately(eye.transform().forward(), look, 1e-3f));
}

TEST_F(BrainTest, FollowCameraTrailsItsTargetAfterTheFrame) {
    auto& follow = Virtual("Follow", 10, {});
    follow.follow = player.transform();
    follow.followOffset = {0, 8, -6};
    player.transform().SetPosition({3, 0, 4});
    world.Tick(1.0f / 60);
    EXPECT_TRUE(engine::math::Approximately(eye.transform().position(), {3, 8, -2}));

    // A destroyed target leaves the camera where it was.
    world.scene().DestroyImmediate(player);
    world.Tick(1.0f / 60);
    EXPECT_TRUE(engine::math::Approximately(eye.transform().position(), {3, 8, -2}));
}

TEST_F(BrainTest, FieldOfViewBlendsOnlyWhenTheVirtualCameraSetsOne) {
    camera.fieldOfView = 50;
    auto& a = Virtual("A", 10, {});
    world.Tick(1.0f / 60);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 50); // 0 keeps the camera's own
    auto& b = Virtual("B", 20, {});
    b.fieldOfView = 70;
    Run(1);
    EXPECT_GT(camera.fieldOfView, 50);
    EXPECT_LT(camera.fieldOfView, 70);
    Run(1.1f);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 70);
    (void)a;
}

TEST_F(BrainTest, AFrameTargetPansTheViewPartWayThereWithoutTurningIt) {
    auto& follow = Virtual("Follow", 10, {});
    follow.follow = player.transform();
    follow.followOffset = {0, 10, -10};
    follow.lookAt = player.transform();
    follow.frameReach = {0.5f, 0.5f};
    auto& place = world.scene().CreateObject("Place");
    place.transform().SetPosition({4, 0, 0});
    follow.frameTarget = place.transform();
    const Vec3 look = glm::normalize(Vec3{0, -10, 10});

    // It eases there: little after a frame, all of the way after a few seconds.
    world.Tick(1.0f / 60);
    EXPECT_GT(eye.transform().position().x, 0);
    EXPECT_LT(eye.transform().position().x, 0.1f);
    Run(5);
    // Half way to a place close by: the midpoint is in the middle of the screen.
    EXPECT_TRUE(engine::math::Approximately(eye.transform().position(), {2, 10, -10}, 1e-3f));
    EXPECT_TRUE(engine::math::Approximately(eye.transform().forward(), look, 1e-4f));
    EXPECT_NEAR(camera.WorldToViewportPoint({2, 0, 0}).x, 0.5f, 1e-3f);

    // A place far to the side: the player stays half way from the middle to the edge.
    follow.frameDamping = 0;
    for (const float x : {100.0f, -100.0f}) {
        place.transform().SetPosition({x, 0, 0});
        world.Tick(1.0f / 60);
        EXPECT_NEAR(std::abs(camera.WorldToViewportPoint(player.transform().position()).x - 0.5f), 0.25f,
                    1e-3f)
            << x;
        EXPECT_TRUE(engine::math::Approximately(eye.transform().forward(), look, 1e-4f));
    }
    // Far ahead or behind as well as to the side: the pan also moves the player
    // nearer or further, and its body (a column round it) is what stays within
    // the reach, measured where it is drawn.
    follow.frameRadius = 0.5f;
    follow.frameHeight = 2;
    for (const Vec3 far : {Vec3{60, 0, 100}, Vec3{-60, 0, -100}, Vec3{0, 0, 100}}) {
        place.transform().SetPosition(far);
        world.Tick(1.0f / 60);
        const Vec3 right = eye.transform().right() * 0.5f;
        const Vec3 upward = eye.transform().up() * 0.5f;
        float across = 0, up = 0;
        for (const Vec3 body : {right, -right, upward, -upward}) {
            for (const float height : {0.0f, 2.0f}) {
                const Vec3 p =
                    camera.WorldToViewportPoint(player.transform().position() + body + Vec3{0, height, 0});
                across = std::max(across, std::abs(p.x - 0.5f));
                up = std::max(up, std::abs(p.y - 0.5f));
            }
        }
        EXPECT_LE(std::max(across, up), 0.25f + 1e-3f) << far.x << ", " << far.z;
        EXPECT_GE(std::max(across, up), 0.25f - 1e-3f) << far.x << ", " << far.z; // as far as it may
    }
    // No place: the player alone, in the middle again.
    follow.frameTarget.Reset();
    world.Tick(1.0f / 60);
    EXPECT_TRUE(engine::math::Approximately(eye.transform().position(), {0, 10, -10}));
}
