/*
 * Drives an object pool through a live world: copies of a template are spawned, given back at once
 * or after a delay, and spawned again. Each test gets its own fixture, so it starts with a new
 * world and pool and a template of scale 2 that carries an enable counter. Time moves only when
 * the world is ticked, which is how delayed returns come due. Reuse is shown by comparing
 * addresses, and the idle count tells how many copies of a template are waiting.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Counter : Component {
    int enables = 0;
    void OnEnable() override { ++enables; }
};

class PoolTest : public ::testing::Test {
protected:
    // Must stay the first member: pool and piece are initialised from it, in declaration order.
    World world;
    ObjectPool& pool = world.GetService<ObjectPool>();
    // A template root kept outside the live scene, as content templates are.
    GameObject& piece = [this]() -> GameObject& {
        GameObject& o = world.templates().CreateObject("Piece");
        o.transform().SetLocalScale({2, 2, 2});
        o.AddComponent<Counter>();
        return o;
    }();

    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest tick, so 0.9 s gives 9 ticks even if the product falls
        // just short of 9.
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5f); ++i) {
            world.Tick(0.1f);
        }
    }
};

TEST_F(PoolTest, SpawnReusesAReturnedInstance) {
    GameObject& parent = world.scene().CreateObject("Container");
    parent.transform().SetPosition({10, 0, 0});
    GameObject& first = pool.Spawn(piece, {1, 2, 3}, math::Identity);
    EXPECT_EQ(first.scene(), &world.scene());
    EXPECT_EQ(first.transform().localScale(), Vec3(2));
    first.transform().SetLocalScale(Vec3{0}); // shrunk away by its last flight

    pool.Despawn(first);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_EQ(pool.idleCount(piece), 1);

    const Quat turn = math::Euler({0, 90, 0});
    // The parent sits at x = 10, so a position taken as local to it would come out at x = 14
    // instead of 4.
    GameObject& again = pool.Spawn(piece, {4, 5, 6}, turn, &parent.transform());
    EXPECT_EQ(&again, &first);
    EXPECT_TRUE(again.activeInHierarchy());
    EXPECT_EQ(again.transform().parent(), &parent.transform());
    EXPECT_TRUE(math::Approximately(again.transform().position(), {4, 5, 6}));
    EXPECT_LT(math::Angle(again.transform().rotation(), turn), 1e-3f);
    EXPECT_EQ(again.transform().localScale(), Vec3(2));
    // One enable for each of the two spawns.
    EXPECT_EQ(again.GetComponent<Counter>()->enables, 2);
    EXPECT_EQ(pool.idleCount(piece), 0);
}

TEST_F(PoolTest, SpawnByComponentReturnsTheCopysComponent) {
    Counter& c = pool.Spawn(*piece.GetComponent<Counter>(), {0, 0, 0}, math::Identity);
    EXPECT_NE(&c, piece.GetComponent<Counter>());
    EXPECT_TRUE(pool.Owns(c.gameObject()));
}

TEST_F(PoolTest, DelayedReturnHappensAfterItsTime) {
    GameObject& p = pool.Spawn(piece, {}, math::Identity);
    pool.Despawn(p, 1.0f);
    Run(0.9f);
    EXPECT_TRUE(p.activeSelf());
    // The tenth tick of 0.1 s reaches the 1 s delay.
    Run(0.1f);
    EXPECT_FALSE(p.activeSelf());
    EXPECT_EQ(pool.idleCount(piece), 1);
}

TEST_F(PoolTest, CancelledDelayedReturnNeverTakesBackTheReusedInstance) {
    // A piece dropped on the ground is scheduled back in 45 s, then picked
    // up (returned at once) and reused for a new flight.
    GameObject& p = pool.Spawn(piece, {}, math::Identity);
    pool.Despawn(p, 45);
    Run(1);
    pool.Despawn(p);
    GameObject& reused = pool.Spawn(piece, {}, math::Identity);
    ASSERT_EQ(&reused, &p);
    // 44 s of the first delay were left, so a return that outlived its cancelling would strike
    // within this run.
    Run(50);
    EXPECT_TRUE(reused.activeSelf());

    // A later schedule replaces an earlier one.
    pool.Despawn(reused, 3);
    pool.Despawn(reused, 0.5f);
    Run(0.5f);
    EXPECT_FALSE(reused.activeSelf());
    GameObject& third = pool.Spawn(piece, {}, math::Identity);
    // The replaced 3 s delay would end 2.5 s into this run.
    Run(3);
    EXPECT_TRUE(third.activeSelf());
}

TEST_F(PoolTest, PrewarmedInstancesWaitInactive) {
    pool.Prewarm(piece, 3);
    EXPECT_EQ(pool.idleCount(piece), 3);
    // Counted after prewarming, so an equal count later shows that the spawn took a waiting copy
    // and created nothing.
    const size_t objects = world.scene().objectCount();
    GameObject& p = pool.Spawn(piece, {}, math::Identity);
    EXPECT_TRUE(p.activeSelf());
    EXPECT_EQ(world.scene().objectCount(), objects);
    pool.Prewarm(piece, 3); // tops up to three waiting
    EXPECT_EQ(pool.idleCount(piece), 3);
}

TEST_F(PoolTest, ObjectsDestroyedByOthersAreDroppedQuietly) {
    GameObject& waiting = pool.Spawn(piece, {}, math::Identity);
    GameObject& scheduled = pool.Spawn(piece, {}, math::Identity);
    pool.Despawn(waiting);
    pool.Despawn(scheduled, 0.5f);
    // One object dies while idle, the other while its return is pending; the run below passes that
    // 0.5 s mark.
    world.scene().DestroyImmediate(waiting);
    world.scene().DestroyImmediate(scheduled);
    Run(1);
    EXPECT_EQ(pool.idleCount(piece), 0);
    GameObject& fresh = pool.Spawn(piece, {}, math::Identity);
    EXPECT_TRUE(fresh.activeSelf());
    EXPECT_TRUE(pool.Owns(fresh));
}

TEST_F(PoolTest, ReturningAForeignObjectDestroysIt) {
    GameObject& stranger = world.scene().CreateObject("Stranger");
    Ref<GameObject> ref(stranger);
    pool.Despawn(stranger);
    world.Tick(0.1f);
    // Asked through the Ref, since the plain reference may no longer name a live object.
    EXPECT_FALSE(ref);
}

TEST_F(PoolTest, SceneTemplatesWorkAndUnloadingForgetsEverything) {
    GameObject& sceneTemplate = world.scene().CreateObject("Icon");
    sceneTemplate.SetActive(false);
    GameObject& icon = pool.Spawn(sceneTemplate, {}, math::Identity);
    EXPECT_TRUE(icon.activeSelf());
    pool.Despawn(icon);
    pool.Despawn(pool.Spawn(piece, {}, math::Identity), 1);
    // By now one copy is idle and another has a return pending.
    pool.SceneUnloading();
    EXPECT_EQ(pool.idleCount(sceneTemplate), 0);
    EXPECT_FALSE(pool.Owns(icon));
}

} // namespace
