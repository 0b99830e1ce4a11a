// Fingers and pointers as the engine's touches, frame by frame.
#include "render/TouchTracker.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using engine::TouchPhase;

// "finger:phase" for each touch the frame hands to the engine, e.g. "0B 1M".
std::string Frame(render::TouchTracker& tracker) {
    engine::InputState input;
    tracker.Frame(input);
    std::string out;
    for (const engine::Touch& t : input.touches()) {
        const char phase = t.phase == TouchPhase::Began   ? 'B'
                           : t.phase == TouchPhase::Moved ? 'M'
                           : t.phase == TouchPhase::Ended ? 'E'
                                                          : 'S';
        if (!out.empty()) {
            out += ' ';
        }
        out.append(std::to_string(t.fingerId)).push_back(phase);
    }
    return out;
}

TEST(TouchTracker, PhasesLastOneFrame) {
    render::TouchTracker t;
    t.Down(7, {10, 20});
    EXPECT_EQ(Frame(t), "0B");
    EXPECT_EQ(Frame(t), "0S");
    t.Move(7, {15, 20});
    EXPECT_EQ(Frame(t), "0M");
    EXPECT_EQ(Frame(t), "0S");
    t.Up(7, {15, 25});
    EXPECT_EQ(Frame(t), "0E");
    EXPECT_EQ(Frame(t), "");
}

TEST(TouchTracker, ATapWithinOneFrameBeginsThenEnds) {
    render::TouchTracker t;
    t.Down(3, {40, 50});
    t.Move(3, {41, 50});
    t.Up(3, {42, 51});
    engine::InputState input;
    t.Frame(input);
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(input.touches()[0].position, engine::Vec2(42, 51)); // released where it was lifted
    EXPECT_EQ(Frame(t), "0E");
    EXPECT_EQ(Frame(t), "");
}

TEST(TouchTracker, FingersTakeTheLowestFreeNumber) {
    render::TouchTracker t;
    t.Down(100, {0, 0});
    t.Down(200, {5, 5});
    EXPECT_EQ(Frame(t), "0B 1B");
    t.Up(100, {0, 0});
    EXPECT_EQ(Frame(t), "0E 1S");
    t.Down(300, {9, 9});
    EXPECT_EQ(Frame(t), "1S 0B"); // by device id: 200, then 300
}

TEST(TouchTracker, UnknownIdsAreIgnoredAndClearLiftsAll) {
    render::TouchTracker t;
    t.Move(5, {1, 1}); // a hover
    t.Up(6, {1, 1});   // the end of a touch that began elsewhere
    EXPECT_EQ(Frame(t), "");
    t.Down(1, {0, 0});
    t.Down(2, {0, 0});
    EXPECT_EQ(Frame(t), "0B 1B");
    t.Clear();
    EXPECT_EQ(Frame(t), "0E 1E");
    EXPECT_EQ(Frame(t), "");
}

} // namespace
