// Timed routines: waits, zero waits, nesting and stopping with the host.
#include "engine/core/Routine.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Logs a step number with the frame it ran in, so the tests can check both the order and the
// timing of resumes.
struct Host : engine::Component {
    std::vector<std::pair<int, uint64_t>> marks; // (step, frame)
    void Mark(int step) { marks.emplace_back(step, engine::Time::frameCount()); }

    engine::Routine Waits(float seconds) {
        Mark(0);
        co_await engine::WaitForSeconds{seconds};
        Mark(1);
        co_await engine::NextFrame{};
        Mark(2);
    }
    engine::Routine Inner() {
        Mark(10);
        co_await engine::NextFrame{};
        Mark(11);
    }
    // Awaiting Inner runs it in place: 10 is logged as soon as Outer starts, and 12 follows 11
    // without a frame between them being asked for.
    engine::Routine Outer() {
        co_await Inner();
        Mark(12);
        co_await engine::WaitForSecondsRealtime{0.05f};
        Mark(13);
    }
};

class RoutineTest : public ::testing::Test {
protected:
    engine::World world;
    // Built from world, so it must stay declared after it: members are initialised in the order of
    // declaration.
    Host& host = world.scene().CreateObject("host").AddComponent<Host>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Tick(0.02f);
        }
    }
};

TEST_F(RoutineTest, RunsAtOnceUntilTheFirstWaitThenResumesOnTime) {
    world.Tick(0.02f); // frame 1
    host.StartRoutine(host.Waits(0.1f));
    EXPECT_EQ(host.marks, (std::vector<std::pair<int, uint64_t>>{{0, 1}}));
    // Started at time 0.02, a wait of 0.1 is due at 0.12.
    Frames(5); // time reaches 0.12 at frame 6
    ASSERT_EQ(host.marks.size(), 2u);
    EXPECT_EQ(host.marks[1].second, 6u);
    Frames(1);
    EXPECT_EQ(host.marks.back(), (std::pair<int, uint64_t>{2, 7}));
}

TEST_F(RoutineTest, AZeroWaitStillLastsUntilTheNextFrame) {
    world.Tick(0.02f);
    host.StartRoutine(host.Waits(0));
    EXPECT_EQ(host.marks.size(), 1u);
    Frames(1);
    // Step 1 comes in frame 2, and step 2 is still held back by its own NextFrame.
    EXPECT_EQ(host.marks.back(), (std::pair<int, uint64_t>{1, 2}));
}

TEST_F(RoutineTest, ScaledWaitsFreezeAtTimeScaleZeroRealWaitsDoNot) {
    host.StartRoutine(host.Waits(0.01f));
    host.StartRoutine(host.Outer());
    engine::Time::SetTimeScale(0);
    // Five ticks of 0.02 make 0.1, enough for the real wait of 0.05 but worth nothing to the
    // scaled wait of 0.01. Steps 1 and 2 are therefore missing from the expected list.
    Frames(5);
    // The scale is set through engine::Time and not through this world, so it is put back before
    // the test ends.
    engine::Time::SetTimeScale(1);
    std::vector<int> steps;
    for (auto [s, f] : host.marks) {
        steps.push_back(s);
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 10, 11, 12, 13}));
}

TEST_F(RoutineTest, StopsWhenTheHostIsDisabledDeactivatedOrDestroyed) {
    for (int way = 0; way < 3; ++way) {
        auto& o = world.scene().CreateObject("h");
        auto& h = o.AddComponent<Host>();
        // A wait of 0.02 would be over within the five frames below, so a routine that lived on
        // would log step 1.
        h.StartRoutine(h.Waits(0.02f));
        if (way == 0) {
            h.SetEnabled(false);
        } else if (way == 1) {
            o.SetActive(false);
        } else {
            world.scene().DestroyImmediate(o);
            EXPECT_EQ(world.scene().routines().Count(), 0u);
            // The component h refers to is destroyed, so the checks below must not read its marks.
            continue;
        }
        Frames(5);
        EXPECT_EQ(h.marks.size(), 1u) << "way " << way;
        EXPECT_EQ(world.scene().routines().Count(), 0u);
        world.scene().DestroyImmediate(o);
    }
}

TEST_F(RoutineTest, AnInactiveHostStartsNothing) {
    host.SetEnabled(false);
    EXPECT_FALSE(world.scene().routines().Alive(host.StartRoutine(host.Waits(0))));
    EXPECT_TRUE(host.marks.empty());
}

} // namespace
