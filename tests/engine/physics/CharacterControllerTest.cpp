#include "engine/physics/CharacterController.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

using namespace engine;

namespace {

class Controller : public ::testing::Test {
protected:
    World world;
    CharacterController* cc = nullptr;

    void SetUp() override {
        // Ground: a 20 x 20 slab with its top at y = 0.
        Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
        auto& p = world.scene().CreateObject("Player");
        p.transform().SetPosition({0, 0.1f, 0});
        cc = &p.AddComponent<CharacterController>();
        // Lifts the capsule so that the transform is at its feet; pos().y is then the gap to a
        // floor at y = 0.
        cc->center = {0, 1, 0};
    }
    BoxCollider& Box(const char* name, Vec3 at, Vec3 size) {
        auto& o = world.scene().CreateObject(name);
        o.transform().SetPosition(at);
        auto& b = o.AddComponent<BoxCollider>();
        b.size = size;
        return b;
    }
    Vec3 pos() const { return cc->transform().position(); }
    // Many short moves instead of one long one, so contacts are resolved anew at each step.
    void Walk(Vec3 step, int times) {
        for (int i = 0; i < times; ++i) {
            cc->Move(step);
        }
    }
};

TEST_F(Controller, FallsOntoTheGroundAndStaysGrounded) {
    cc->Move({0, -1, 0});
    EXPECT_TRUE(cc->isGrounded);
    EXPECT_NEAR(pos().y, cc->skinWidth, 2e-3f);
    cc->Move({0, -0.01f, 0});
    EXPECT_TRUE(cc->isGrounded);
    Walk({0.05f, 0, 0}, 10);
    // These steps have no downward part, yet the ground contact must not be lost.
    EXPECT_TRUE(cc->isGrounded) << "walking on flat ground touches it";
    EXPECT_NEAR(pos().y, cc->skinWidth, 2e-3f);
    EXPECT_NEAR(pos().x, 0.5f, 1e-3f);
    cc->Move({0, 0.5f, 0});
    EXPECT_FALSE(cc->isGrounded);
}

// A still capsule pulled down the same way again and again ends each pull
// as the first one did, and meets any solid change round it at once: the
// ground taken away, a box brought under it, a trigger passing changes nothing.
TEST_F(Controller, RepeatedPullsOfAStillCapsuleSeeChangesRoundIt) {
    auto& ground = *world.scene().Find("Ground");
    const Vec3 pull{0, -0.01f, 0};
    Walk(pull, 20);
    ASSERT_TRUE(cc->isGrounded);
    const Vec3 still = pos();
    Walk(pull, 3);
    EXPECT_EQ(pos(), still);
    EXPECT_TRUE(cc->isGrounded);
    EXPECT_EQ(cc->velocity(), Vec3(0));

    auto& zone = Box("Zone", {3, 1, 0}, {1, 1, 1});
    zone.isTrigger = true;
    for (int i = 0; i < 3; ++i) {
        zone.transform().SetPosition({0.2f * static_cast<float>(i), 1, 0});
        cc->Move(pull);
        EXPECT_EQ(pos(), still) << "a trigger is not in the way";
    }

    ground.transform().SetPosition({0, -10.5f, 0});
    cc->Move(pull);
    EXPECT_FALSE(cc->isGrounded) << "nothing under it any more";
    EXPECT_LT(pos().y, still.y);

    const Vec3 falling = pos();
    Box("Step", {0, falling.y - cc->skinWidth - 0.5f + 0.005f, 0}, {1, 1, 1});
    cc->Move(pull);
    EXPECT_TRUE(cc->isGrounded) << "a box brought under it";
}

TEST_F(Controller, WalkingOffALedgeIsNotGrounded) {
    cc->Move({0, -1, 0});
    // 120 steps of 0.1 cover 12 units, past the edge by more than the capsule's radius of 0.5.
    Walk({0.1f, 0, 0}, 120); // the slab ends at x = 10
    EXPECT_FALSE(cc->isGrounded);
    EXPECT_GT(pos().x, 10.5f);
    cc->Move({0, -5, 0});
    EXPECT_FALSE(cc->isGrounded);
    EXPECT_LT(pos().y, -4);
}

TEST_F(Controller, AWallStopsItAndItSlidesAlong) {
    Box("Wall", {2, 1, 0}, {1, 2, 10}); // faces x = 1.5
    cc->Move({0, -1, 0});
    Walk({0.1f, 0, 0}, 50);
    // The face at 1.5 less the radius of 0.5 and the skin. Unhindered, the 50 steps would end at x
    // = 5.
    EXPECT_NEAR(pos().x, 1.5f - 0.5f - cc->skinWidth, 2e-3f);
    EXPECT_TRUE(cc->collidedSides);
    // Diagonal into the wall: the x part is blocked, the z part kept.
    const float z0 = pos().z;
    Walk({0.1f, 0, 0.1f}, 20);
    EXPECT_NEAR(pos().x, 1.5f - 0.5f - cc->skinWidth, 2e-3f);
    EXPECT_NEAR(pos().z - z0, 2, 1e-2f);
    // One huge move never tunnels through.
    cc->Move({50, 0, 0});
    EXPECT_LT(pos().x, 1.5f);
}

TEST_F(Controller, ClimbsAStepUnderTheOffsetButNotATallerOne) {
    Box("Step", {3, 0.1f, 0}, {2, 0.2f, 2}); // 0.2 high
    Box("Block", {3, 0.5f, 4}, {2, 1, 2});   // 1.0 high
    cc->Move({0, -1, 0});
    // Three units of walking end near x = 3, on top of the step, which spans x 2 to 4.
    Walk({0.1f, 0, 0}, 30);
    EXPECT_NEAR(pos().y, 0.2f + cc->skinWidth, 5e-3f);
    EXPECT_GT(pos().x, 2.5f);
    // Moves over to z = 4, in line with the block and clear of the step, which ends at z = 1.
    cc->transform().SetPosition({0, 0.1f, 4});
    cc->Move({0, -1, 0});
    Walk({0.1f, 0, 0}, 30);
    EXPECT_LT(pos().x, 2);
    EXPECT_NEAR(pos().y, cc->skinWidth, 5e-3f);
}

TEST_F(Controller, FollowsAMovingParentAndSettlesOnARaisedPlatform) {
    auto& platform = Box("Platform", {5, 0.25f, 0}, {3, 0.5f, 3});
    cc->transform().SetPosition({5, 0.6f, 0});
    cc->Move({0, -1, 0});
    ASSERT_TRUE(cc->isGrounded);
    EXPECT_NEAR(pos().y, 0.5f + cc->skinWidth, 2e-3f);
    cc->transform().SetParent(&platform.transform());
    for (int i = 0; i < 10; ++i) {
        // The controller is not moved itself: ten lifts of 0.5 raise it through its parent, from
        // 0.5 to 5.5.
        platform.transform().Translate({0, 0.5f, 0});
        world.Tick(0.02f);
    }
    EXPECT_NEAR(pos().y, 5.5f + cc->skinWidth, 2e-3f);
    cc->transform().SetParent(nullptr);
    // Off its parent, it must find the platform by collision at the new height, so the collider
    // has to have followed the lifts.
    cc->Move({0, -0.1f, 0});
    EXPECT_TRUE(cc->isGrounded);
    EXPECT_NEAR(pos().y, 5.5f + cc->skinWidth, 2e-3f);
}

TEST_F(Controller, StartingInsideAColliderIsPushedOut) {
    // The crate's near face is at z = 0.4 and the capsule reaches 0.5, so it has to be pushed
    // toward negative z, even though the move asked for goes straight down.
    Box("Crate", {0, 1, 0.9f}, {1, 2, 1}); // overlaps the capsule by 0.1
    cc->Move({0, -1, 0});
    EXPECT_LT(pos().z, -0.09f);
    EXPECT_TRUE(cc->isGrounded);
}

TEST_F(Controller, TerrainMeshIsSolid) {
    auto& t = world.scene().CreateObject("Terrain");
    // Far from the ground slab, which ends at x = 10, so the mesh alone can stop the fall.
    t.transform().SetPosition({30, 0, 0});
    t.AddComponent<MeshCollider>().SetFlatGround(10, 10);
    cc->transform().SetPosition({30, 2, 0});
    cc->Move({0, -5, 0});
    EXPECT_TRUE(cc->isGrounded);
    EXPECT_NEAR(pos().y, cc->skinWidth, 1e-2f);
}

TEST_F(Controller, SlidesRoundATurnedTreeAtEveryStickAngleThatIsNotIntoIt) {
    // The lower ground and a tree of the shipped map: the trunk's obstacle turned
    // 47 degrees, so walking east meets the tip of a corner.
    Box("Lowland", {10, -0.5f, 5}, {1, 1, 1}).transform().SetLocalScale({150, 1, 110});
    auto& tree = Box("Tree", {-11, 1.5f, 13}, {1.8f, 3, 1.8f});
    tree.transform().SetRotation(glm::angleAxis(glm::radians(47.0f), Vec3{0, 1, 0}));
    cc->stepOffset = 0.4f;
    const Vec2 trunk{-11, 13};
    // Shifts the approach slightly to either side, so the capsule meets the corner on and around
    // its tip.
    for (float across : {-0.1f, -0.05f, 0.0f, 0.05f, 0.1f}) {
        for (int angle = 0; angle < 360; ++angle) {
            // Starts afresh for each angle, so one slide does not carry over into the next.
            cc->transform().SetPosition({-14.5f, 0.3f, 13 + across});
            cc->Move({0, -1, 0});
            Walk({0.1f, 0, 0}, 30); // pressed against the corner
            const Vec3 start = pos();
            const Vec2 stick{std::cos(glm::radians(float(angle))), std::sin(glm::radians(float(angle)))};
            // Skips sticks within 45 degrees of the direction to the trunk's centre, where being
            // held is right.
            if (glm::dot(stick, glm::normalize(trunk - Vec2{start.x, start.z})) >
                std::cos(glm::radians(45.0f))) {
                continue; // into the tree
            }
            Walk(Vec3{stick.x, 0, stick.y} * 0.1f, 10);
            const float moved = glm::length(Vec2{pos().x - start.x, pos().z - start.z});
            // Ten steps of 0.1 ask for 1 unit; sliding may lose part of it, but sticking at the
            // corner would leave it near 0.
            EXPECT_GT(moved, 0.4f) << "stick at " << angle << " degrees from (" << start.x << ", " << start.z
                                   << ")";
        }
    }
}

} // namespace
