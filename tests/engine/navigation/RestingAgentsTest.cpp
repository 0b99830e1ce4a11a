#include "engine/navigation/RestingAgents.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

CrowdMember Resting(float x, float z = 0) {
    return {{x, 0, z}, 0.5f, 4, true};
}
CrowdMember Walking(float x, float z = 0) {
    return {{x, 0, z}, 0.5f, 4, false};
}

// Which resting members sit a step out: only those nobody touches and no
// member taking part can reach, through chains of members pushed in turn.
TEST(RestingAgents, OnlyThoseNoOneCanReachSitTheStepOut) {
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

} // namespace
