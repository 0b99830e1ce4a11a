#pragma once
// Which agents at rest a crowd step can leave out: those it would not move.
// An agent at rest moves only when another pushes into it, so one that
// touches nobody, and that no agent taking part in the step can reach
// within it, comes out of the step exactly where it went in.
#include "engine/core/Math.h"

#include <vector>

namespace engine {

struct CrowdMember {
    Vec3 position{0};
    float radius = 0.5f;
    float maxSpeed = 0;
    // At rest, and its last step left it where it was.
    bool resting = false;
};

// True for each member that the step may leave out.
std::vector<bool> RestingOutOfReach(const std::vector<CrowdMember>& members, float dt);

} // namespace engine
