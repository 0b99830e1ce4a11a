#include "engine/physics/BoxQueries.h"

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>
#include <memory>

using namespace engine;

namespace {

// Bullet's own answer, asked as the collision world asks it.
struct Touch : btCollisionWorld::ContactResultCallback {
    bool any = false;
    float deepest = 0;
    Touch() { m_closestDistanceThreshold = 0; }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        deepest = any ? std::min(deepest, cp.getDistance()) : cp.getDistance();
        any = true;
        return 0;
    }
};

// Wherever the closed form is sure, it says what Bullet says: spheres of a
// few sizes round a turned, tilted box (a tree's trigger and a flat one),
// on a grid that crosses the surface, its edges and corners, and the core.
TEST(BoxQueries, SphereAgainstBoxAgreesWithBulletWhereSure) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    struct Shape {
        Vec3 half;
        Quat rotation;
    };
    const Shape shapes[] = {
        {{0.25f, 2, 0.25f}, glm::angleAxis(glm::radians(141.0f), glm::normalize(Vec3(0.005f, 1, -0.002f)))},
        {{1.0f, 0.1f, 0.6f}, glm::angleAxis(glm::radians(30.0f), glm::normalize(Vec3(1, 1, 0)))},
    };
    int sure = 0, unsure = 0;
    for (const Shape& shape : shapes) {
        const Vec3 at(12.5f, 1.8f, -7.25f);
        btBoxShape box({shape.half.x, shape.half.y, shape.half.z});
        const float margin = std::min(0.04f, 0.25f * std::min({shape.half.x, shape.half.y, shape.half.z}));
        box.setMargin(margin);
        btCollisionObject boxObject;
        boxObject.setCollisionShape(&box);
        boxObject.setWorldTransform(
            btTransform(btQuaternion(shape.rotation.x, shape.rotation.y, shape.rotation.z, shape.rotation.w),
                        {at.x, at.y, at.z}));
        const BoxPlacement placement{at, shape.rotation, shape.half, margin};
        for (const float radius : {0.3f, 1.0f, 3.0f}) {
            btSphereShape sphere(radius);
            btCollisionObject probe;
            probe.setCollisionShape(&sphere);
            const float reach = radius + 2.2f;
            for (float x = -reach; x <= reach; x += 0.173f) {
                for (float y = -reach; y <= reach; y += 0.391f) {
                    for (float z = -reach; z <= reach; z += 0.173f) {
                        const Vec3 c = at + Vec3(x, y, z);
                        const Answer quick = SphereTouchesBox(c, radius, placement);
                        if (quick == Answer::Unsure) {
                            ++unsure;
                            continue;
                        }
                        ++sure;
                        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), {c.x, c.y, c.z}));
                        Touch touch;
                        world.contactPairTest(&probe, &boxObject, touch);
                        ASSERT_EQ(quick == Answer::Yes, touch.any && touch.deepest <= 0)
                            << "radius " << radius << " at " << x << ", " << y << ", " << z;
                    }
                }
            }
        }
    }
    EXPECT_GT(sure, 50 * unsure) << "unsure only near the surface and the core";
}

// A box is clear of a region only when a face direction of either
// separates them by more than the gap; near a turned box's corner, or just
// inside the gap, it is not.
TEST(BoxQueries, BoxClearOfARegionOnlyWhenAFaceSeparatesThem) {
    const Quat turned = glm::angleAxis(glm::radians(45.0f), Vec3(0, 1, 0));
    struct Case {
        const char* what;
        Vec3 center;
        Quat rotation;
        bool clear;
    };
    // The region is the unit box round the origin; the boxes are unit cubes (half 0.5).
    const Case cases[] = {
        {"beside, beyond the gap", {1.06f, 0, 0}, math::Identity, true},
        {"beside, within the gap", {1.04f, 0, 0}, math::Identity, false},
        {"overlapping", {0.9f, 0.2f, 0}, math::Identity, false},
        {"turned, its corner reaching in", {1.15f, 0, 0}, turned, false},
        {"turned, beyond its corner", {1.3f, 0, 0}, turned, true},
        {"below, as the ground under a step", {0, -1.2f, 0}, math::Identity, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            BoxClearOf(Vec3(-0.5f), Vec3(0.5f), BoxPlacement{c.center, c.rotation, Vec3(0.5f), 0.04f}, 0.05f),
            c.clear)
            << c.what;
    }
}

} // namespace
