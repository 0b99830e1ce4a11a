/*
 * Checks how a camera maps between world points, screen pixels and viewport fractions, against
 * numbers that can be worked out by hand. The fixture builds a fresh world with one tagged camera
 * object. The tests then move or reconfigure that object and project points through it. Projected
 * points carry their depth in z, which is what lets a screen point be turned back into a world
 * point.
 */
#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using engine::Vec3;

namespace {

class CameraTest : public ::testing::Test {
protected:
    engine::World world; // 1080 x 1920
    // The members initialise in declaration order, so the world must stay above the object and the
    // object above its camera.
    engine::GameObject& eye = world.scene().CreateObject("Main Camera");
    engine::Camera& camera = eye.AddComponent<engine::Camera>();

    CameraTest() { eye.tag = "MainCamera"; }
};

// The default tolerance suits pixels and metres; viewport fractions run 0..1 and pass a tighter
// one.
void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-2f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace

TEST_F(CameraTest, MainIsTheFirstActiveEnabledTaggedCamera) {
    // This second camera is active and enabled but untagged, so it must not be picked until its
    // tag is set below.
    auto& other = world.scene().CreateObject("Other");
    other.AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::main(), &camera);
    camera.SetEnabled(false);
    EXPECT_EQ(engine::Camera::main(), nullptr);
    other.tag = "MainCamera";
    EXPECT_EQ(engine::Camera::main(), other.GetComponent<engine::Camera>());
}

TEST_F(CameraTest, PointAheadProjectsToTheScreenCentreWithDepth) {
    eye.transform().SetPosition({2, 3, 4});
    eye.transform().SetRotation(engine::math::Euler({0, 90, 0})); // looking along +x
    // The point is 12 - 2 = 10 ahead along +x and level with the eye, hence the centre pixel and
    // depth 10.
    ExpectNear(camera.WorldToScreenPoint({12, 3, 4}), {540, 960, 10});
    ExpectNear(camera.WorldToViewportPoint({12, 3, 4}), {0.5f, 0.5f, 10}, 1e-4f);
}

TEST_F(CameraTest, ScreenOriginIsBottomLeftWithYUp) {
    // Looking along +z from the origin: +y is up on screen, +x to the right.
    const Vec3 upRight = camera.WorldToScreenPoint({1, 1, 10});
    EXPECT_GT(upRight.x, 540);
    EXPECT_GT(upRight.y, 960);
    const Vec3 downLeft = camera.WorldToScreenPoint({-1, -1, 10});
    EXPECT_LT(downLeft.x, 540);
    EXPECT_LT(downLeft.y, 960);

    // The top edge of a 60 degree view at 10 m is tan(30) * 10 above the axis.
    const float top = std::tan(glm::radians(30.0f)) * 10;
    EXPECT_NEAR(camera.WorldToViewportPoint({0, top, 10}).y, 1, 1e-4f);
    // One viewport unit is 1920 pixels here, so the tolerance is wider than in the viewport check.
    EXPECT_NEAR(camera.WorldToScreenPoint({0, -top, 10}).y, 0, 1e-1f);
}

TEST_F(CameraTest, ScreenRaysAndProjectionRoundTrip) {
    eye.transform().SetPosition({0, 10, -10});
    eye.transform().SetRotation(engine::math::Euler({45, 30, 0}));
    const Vec3 world{3, 0.5f, 4};
    // The z of the result is the depth, and ScreenToWorldPoint needs it to find the one point on
    // the pixel's ray.
    const Vec3 screen = camera.WorldToScreenPoint(world);
    ExpectNear(camera.ScreenToWorldPoint(screen), world);

    const engine::Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
    const Vec3 toPoint = glm::normalize(world - ray.origin);
    ExpectNear(ray.direction, toPoint, 1e-3f);

    const engine::Ray centre = camera.ScreenPointToRay({540, 960});
    ExpectNear(centre.direction, eye.transform().forward(), 1e-4f);
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
    camera.orthographic = true;
    camera.orthographicSize = 5;
    // A height of 5 equals the half height and lands on the top edge, 0.5 + 5/10 = 1; a height of
    // 2.5 gives 0.75. Distance does not change x or y.
    ExpectNear(camera.WorldToViewportPoint({0, 5, 20}), {0.5f, 1, 20}, 1e-4f);
    ExpectNear(camera.WorldToViewportPoint({0, 2.5f, 3}), {0.5f, 0.75f, 3}, 1e-4f);
    // Width follows the aspect: 5 * 1080/1920 metres to the right edge.
    EXPECT_NEAR(camera.WorldToViewportPoint({5 * 1080.0f / 1920, 0, 3}).x, 1, 1e-4f);
}

TEST_F(CameraTest, PixelSizeFollowsTheWorldScreen) {
    // The camera already exists when the size changes, so it must follow the world's current size.
    world.SetScreenSize(1920, 1080);
    EXPECT_EQ(camera.pixelWidth(), 1920);
    EXPECT_EQ(camera.pixelHeight(), 1080);
    ExpectNear(camera.WorldToScreenPoint({0, 0, 5}), {960, 540, 5});
}
