#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

#include <functional>
#include <gtest/gtest.h>

using namespace engine;

namespace {

class Queries : public ::testing::Test {
protected:
    World world;

    template <class C> C& Make(const char* name, Vec3 at, int layer = 0) {
        auto& o = world.scene().CreateObject(name);
        o.transform().SetPosition(at);
        o.SetLayer(layer);
        return o.AddComponent<C>();
    }
};

TEST_F(Queries, OverlapSphereFillsOnlyTheBufferAndHonoursTheMask) {
    for (int i = 0; i < 12; ++i) {
        Make<SphereCollider>("Tree", {0.1f * static_cast<float>(i), 0, 0}, 8).radius = 0.3f;
    }
    Make<BoxCollider>("Ground", {0, 0, 0}, 0);
    Make<BoxCollider>("Zone", {0, 0, 0}, 8).isTrigger = true;
    Make<SphereCollider>("FarTree", {10, 0, 0}, 8);

    Collider* buffer[10] = {};
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2, buffer, 10, LayerMask::Of(8)), 10);
    for (Collider* c : buffer) {
        EXPECT_EQ(c->gameObject().layer(), 8);
    }
    Collider* big[32] = {};
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2, big, 32, LayerMask::Of(8)), 13) << "triggers included";
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2, big, 32, LayerMask::Of(8), false), 12);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2, big, 32, LayerMask::Of({0, 8})), 14);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2, big, 32, LayerMask::Of(3)), 0);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2, big, 0, LayerMask::Everything), 0);
}

// Only moved colliders are pushed to the collision world: a move of a parent
// moves the collider below it.
TEST_F(Queries, CollidersFollowTheirParentsMovesTurnsScaleAndReparenting) {
    auto& holder = world.scene().CreateObject("Holder");
    auto& s = Make<SphereCollider>("S", {5, 0, 0});
    s.radius = 0.5f;
    // Keeps the world position, and the sphere stays at (5, 0, 0).
    s.transform().SetParent(&holder.transform(), true);
    Collider* buffer[4];
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, buffer, 4), 0);
    // Only the holder moves; the sphere's own local position is untouched and still ends at the
    // origin.
    holder.transform().SetPosition({-5, 0, 0});
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, buffer, 4), 1);
    holder.transform().SetPosition({0, 0, 0});
    holder.transform().SetRotation(math::Euler({0, 90, 0})); // the child now stands at (0, 0, -5)
    EXPECT_EQ(Physics::OverlapSphere({0, 0, -5}, 1, buffer, 4), 1);
    EXPECT_EQ(Physics::OverlapSphere({5, 0, 0}, 1, buffer, 4), 0);
    holder.transform().SetLocalScale(Vec3(0.2f)); // at (0, 0, -1), radius 0.1
    // The sphere's nearest point is 1 - 0.1 = 0.9 away, just within 0.95.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.95f, buffer, 4), 1);
    s.transform().SetParent(nullptr, false); // back at (5, 0, 0), radius 0.5
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, buffer, 4), 0);
    EXPECT_EQ(Physics::OverlapSphere({5, 0, 0}, 0.1f, buffer, 4), 1);
}

TEST_F(Queries, OverlapFollowsMovesScaleActivationAndLayerChanges) {
    auto& s = Make<SphereCollider>("S", {5, 0, 0});
    s.radius = 1;
    Collider* buffer[4];
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, buffer, 4), 0);
    s.transform().SetLocalScale(Vec3(4.5f)); // radius 4.5 reaches the query sphere
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, buffer, 4), 1);
    s.transform().SetLocalScale(Vec3(1));
    s.transform().SetPosition({0.5f, 0, 0});
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, buffer, 4), 1);
    s.gameObject().SetLayer(5);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, buffer, 4, ~LayerMask::Of(5)), 0);
    s.gameObject().SetActive(false);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, buffer, 4), 0);
    s.gameObject().SetActive(true);
    s.SetEnabled(false);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, buffer, 4), 0);
}

// What callers key their cached answers on: the version of the layers they
// ask about moves with every change there and with nothing elsewhere.
TEST_F(Queries, LayerVersionMovesWithChangesOnItsLayersOnly) {
    auto& tree = Make<SphereCollider>("Tree", {0, 0, 0}, 8);
    auto& other = Make<SphereCollider>("Other", {3, 0, 0}, 3);
    const uint32_t trees = LayerMask::Of(8);
    struct Step {
        const char* what;
        std::function<void()> change;
        bool seen;
    };
    const Step steps[] = {
        {"nothing", [] {}, false},
        {"another layer's collider moves",
         [&] {
             other.transform().SetPosition({4, 0, 0});
         },
         false},
        {"a tree moves",
         [&] {
             tree.transform().SetPosition({1, 0, 0});
         },
         true},
        {"a tree is put where it stands",
         [&] {
             tree.transform().SetPosition({1, 0, 0});
         },
         false},
        {"a tree grows", [&] { tree.transform().SetLocalScale(Vec3(2)); }, true},
        {"a collider joins the layer", [&] { other.gameObject().SetLayer(8); }, true},
        {"it leaves again", [&] { other.gameObject().SetLayer(3); }, true},
        {"a tree is switched off", [&] { tree.SetEnabled(false); }, true},
        {"and on", [&] { tree.SetEnabled(true); }, true},
        {"a new tree",
         [&] {
             Make<BoxCollider>("New", {9, 0, 0}, 8);
         },
         true},
        {"a tree goes", [&] { world.scene().DestroyImmediate(tree.gameObject()); }, true},
    };
    uint64_t version = Physics::LayerVersion(trees);
    for (const Step& step : steps) {
        step.change();
        const uint64_t now = Physics::LayerVersion(trees);
        EXPECT_EQ(now != version, step.seen) << step.what;
        version = now;
    }
}

TEST_F(Queries, RaycastReturnsTheFirstHitWithinReach) {
    auto& nearBox = Make<BoxCollider>("Near", {0, 0, 5}, 1);
    Make<BoxCollider>("Far", {0, 0, 10}, 2);
    RaycastHit hit;
    // The direction has length 2, yet the distance below is 4.5 in world units, so it must not
    // scale the result.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, 100, hit));
    EXPECT_EQ(hit.collider, &nearBox);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);

    // The nearer box is on layer 1 and does not block the ray to the one behind it.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, LayerMask::Of(2)));
    EXPECT_EQ(hit.collider->gameObject().name, "Far");
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.4f, hit)) << "out of reach";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100, hit));
    // A zero direction gives no ray and has to report a miss.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100, hit));
}

TEST_F(Queries, ShapesOfEveryKindAreHit) {
    auto& cap = Make<CapsuleCollider>("Capsule", {-3, 0, 0});
    cap.direction = 0; // lying along x
    cap.height = 3;
    auto& mesh = Make<MeshCollider>("Terrain", {0, -1, 0});
    mesh.SetFlatGround(20, 20);
    auto& rotated = Make<BoxCollider>("Rotated", {3, 0, 0});
    rotated.size = {4, 0.2f, 0.2f};
    rotated.transform().SetEulerAngles({0, 0, 90}); // now tall along y

    RaycastHit hit;
    // Passes between the capsule, which ends at x = -1.5, and the turned box at x = 3, and falls
    // from y = 5 to the mesh at -1.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.collider, &mesh);
    EXPECT_NEAR(hit.distance, 6, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({-1.6f, 5, 0}, {0, -1, 0}, 10, hit)) << "capsule ends at x = -1.5";
    EXPECT_EQ(hit.collider, &cap);
    // Turned, the box reaches up to y = 2; unturned it would end at 0.1 and the ray at 1.8 would
    // miss.
    ASSERT_TRUE(Physics::Raycast({3, 1.8f, -5}, {0, 0, 1}, 10, hit));
    EXPECT_EQ(hit.collider, &rotated);
}

} // namespace
