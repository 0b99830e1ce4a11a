#include "GameTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "resources/AnimationExtension.h"

#include <algorithm>

namespace {

class PieceRoutines : public GameTest {
protected:
    engine::Transform& Make(const char* name, engine::Vec3 at) {
        engine::Transform& t = world.scene().CreateObject(name).transform();
        t.SetPosition(at);
        return t;
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            world.Tick(1.0f / 60);
        }
    }
    static void ExpectNear(engine::Vec3 got, engine::Vec3 want) {
        EXPECT_NEAR(got.x, want.x, 1e-3f);
        EXPECT_NEAR(got.y, want.y, 1e-3f);
        EXPECT_NEAR(got.z, want.z, 1e-3f);
    }

    engine::World world;
    int done = 0;
};

TEST_F(PieceRoutines, ADelayedJumpWaitsThenLandsInItsParent) {
    engine::Transform& parent = Make("Parent", {10, 0, 0});
    engine::Transform& item = Make("Item", {0, 0, 0});
    AnimationExtension::JumpAnim(0.5f, item, &parent, {0, 1, 0}, 2, {0, 90, 0}, 0.3f, [this] { ++done; });
    EXPECT_EQ(item.parent(), &parent);
    Run(0.45f);
    ExpectNear(item.position(), {0, 0, 0});
    Run(0.45f);
    ExpectNear(item.localPosition(), {0, 1, 0});
    ExpectNear(item.localScale(), engine::Vec3(2));
    EXPECT_EQ(done, 1);
}

TEST_F(PieceRoutines, AScaledMoveCallsBackThenPunchesAndSettlesAtItsScale) {
    engine::Transform& parent = Make("Parent", {0, 5, 0});
    engine::Transform& item = Make("Item", {3, 0, 0});
    AnimationExtension::MoveAnim(item, &parent, {1, 0, 0}, 0.5f, {0, 0, 0}, 0.3f, [this] { ++done; });
    Run(0.31f);
    EXPECT_EQ(done, 1); // at the end of the move, before the punch
    ExpectNear(item.localPosition(), {1, 0, 0});
    float widest = 0;
    for (int i = 0; i < 6; ++i) {
        world.Tick(1.0f / 60);
        widest = std::max(widest, item.localScale().x);
    }
    EXPECT_GT(widest, 0.55f); // punched out
    Run(0.2f);
    ExpectNear(item.localScale(), engine::Vec3(0.5f));
}

TEST_F(PieceRoutines, AWorldMoveKeepsTheParentAndTheScale) {
    engine::Transform& holder = Make("Holder", {0, 2, 0});
    engine::Transform& item = Make("Item", {0, 2, 0});
    item.SetParent(&holder, true);
    item.SetLocalScale(engine::Vec3(3));
    AnimationExtension::MoveAnim(item, {4, 0, 4}, {0, 180, 0}, 0.3f, [this] { ++done; });
    Run(0.4f);
    EXPECT_EQ(item.parent(), &holder);
    ExpectNear(item.position(), {4, 0, 4});
    ExpectNear(item.localScale(), engine::Vec3(3));
    EXPECT_EQ(done, 1);
}

TEST_F(PieceRoutines, ScaleToStartsAtTheFirstScaleAtOnce) {
    engine::Transform& item = Make("Item", {0, 0, 0});
    AnimationExtension::ScaleToAnim(item, 0.1f, 2, 0.6f, [this] { ++done; });
    world.Tick(1.0f / 60);
    EXPECT_LT(item.localScale().x, 0.25f); // from 0.1, not from where it stood (1)
    Run(0.7f);
    ExpectNear(item.localScale(), engine::Vec3(2));
    EXPECT_EQ(done, 1);
}

} // namespace
