#include "engine/navigation/CrowdPlan.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

CrowdMember Member(float x, float z, bool resting) {
    CrowdMember m;
    m.position = {x, 0, z};
    m.maxSpeed = 4;
    m.resting = resting;
    return m;
}
CrowdMember Resting(float x, float z = 0) {
    return Member(x, z, true);
}
CrowdMember Walking(float x, float z = 0) {
    return Member(x, z, false);
}

// Which resting members sit a step out: only those nobody touches and no
// member taking part can reach, through chains of members pushed in turn.
TEST(CrowdPlan, OnlyThoseNoOneCanReachSitTheStepOut) {
    struct Case {
        std::string what;
        std::vector<CrowdMember> members;
        std::vector<bool> leftOut;
    };
    const std::vector<Case> cases = {
        {"alone", {Resting(0)}, {true}},
        {"two apart", {Resting(0), Resting(0, 1.01f)}, {true, true}},
        {"two touching", {Resting(0), Resting(0.99f)}, {false, false}},
        {"a walker far off", {Resting(0), Walking(6)}, {true, false}},
        {"a walker within reach", {Resting(0), Walking(2)}, {false, false}},
        {"pushed on by one within reach", {Walking(0), Resting(2), Resting(4)}, {false, false, false}},
        {"beyond the chain", {Walking(0), Resting(2), Resting(7)}, {false, false, true}},
        {"reach along z too", {Resting(0, 0), Walking(0, 2)}, {false, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RestingOutOfReach(c.members, kFrame), c.leftOut) << c.what;
    }
}

// Obstacle avoidance is for walkers with someone within their query range
// (6 m here), on the same level.
TEST(CrowdPlan, OthersNearAreThoseInRangeOnTheSameLevel) {
    CrowdMember upHill = Walking(2);
    upHill.position.y = 19;
    const std::vector<CrowdMember> members = {Walking(0), Walking(5.5f), Walking(12), upHill};
    EXPECT_EQ(WithOthersNear(members), (std::vector<bool>{true, true, false, false}));
}

} // namespace
