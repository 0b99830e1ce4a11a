/*
 * Reads world placements from a three-level chain, changes something above the object read, and
 * reads again, so a kept value that was not refreshed shows up as a stale position. The steps
 * build on one another, so changing one shifts the expected numbers after it.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-4f) << a.x << ", " << a.y << ", " << a.z;
}

// World placements are kept between reads: every change above a transform must reach it.
TEST(Transform, WorldPlacementFollowsEveryChangeAboveItAfterBeingRead) {
    World world;
    Transform& top = world.scene().CreateObject("Top").transform();
    Transform& mid = world.scene().CreateObject("Mid", &top).transform();
    Transform& leaf = world.scene().CreateObject("Leaf", &mid).transform();
    leaf.SetLocalPosition({1, 0, 0});
    ExpectNear(leaf.position(), {1, 0, 0});

    top.SetPosition({0, 2, 0});
    ExpectNear(leaf.position(), {1, 2, 0});
    mid.SetLocalRotation(math::Euler({0, 90, 0}));
    // A quarter turn about y takes the local offset (1, 0, 0) to (0, 0, -1), added to the top's
    // (0, 2, 0).
    ExpectNear(leaf.position(), {0, 2, -1});
    ExpectNear(leaf.forward(), {1, 0, 0});
    top.SetLocalScale(Vec3(2));
    ExpectNear(leaf.position(), {0, 2, -2});
    ExpectNear(leaf.lossyScale(), Vec3(2));
    mid.Rotate({0, -90, 0});
    ExpectNear(leaf.position(), {2, 2, 0});

    Transform& other = world.scene().CreateObject("Other").transform();
    other.SetPosition({10, 0, 0});
    // With false the local values stay: (10, 0, 0) + (1, 0, 0), and the scale of 2 is left behind.
    leaf.SetParent(&other, false);
    ExpectNear(leaf.position(), {11, 0, 0});
    ExpectNear(leaf.lossyScale(), Vec3(1));
    mid.SetParent(&leaf, true); // the old parent, now below it, keeps its place
    ExpectNear(mid.position(), {0, 2, 0});
    other.SetPosition({0, 0, 0});
    ExpectNear(mid.position(), {-10, 2, 0});
    GameObject& copy = world.scene().Instantiate(leaf.gameObject(), {5, 5, 5}, math::Identity);
    // Mid sits at (-11, 2, 0) from the leaf, so below a copy at (5, 5, 5) it stands at (-6, 7, 5).
    ExpectNear(copy.transform().GetChild(0)->position(), {-6, 7, 5});
}

} // namespace
