#pragma once
// What a crowd step needs to do for each agent. Which agents at rest it can
// leave out: those it would not move. An agent at rest moves only when
// another pushes into it, so one that touches nobody, and that no agent
// taking part in the step can reach within it, comes out of the step exactly
// where it went in. And which walkers need obstacle avoidance: only those
// with another agent near enough to steer round.
#include "engine/core/Math.h"

#include <vector>

namespace engine {

struct CrowdMember {
    Vec3 position{0};
    float radius = 0.5f;
    float height = 2;
    float queryRange = 6; // how far the crowd looks for its neighbours
    float maxSpeed = 0;
    // At rest, and its last step left it where it was.
    bool resting = false;
};

// True for each member that the step may leave out.
std::vector<bool> RestingOutOfReach(const std::vector<CrowdMember>& members, float dt);

// True for each member with another within its query range (times
// `share`) across the ground that overlaps it in height (as the crowd
// chooses neighbours).
std::vector<bool> WithOthersNear(const std::vector<CrowdMember>& members, float share = 1);

} // namespace engine
