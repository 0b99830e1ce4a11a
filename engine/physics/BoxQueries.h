#pragma once
// A closed-form answer for a sphere against a box, bounded the way Bullet's
// own iterative answer is: where Bullet could answer either way (near the
// surface, or with the centre at the box's core) it is unsure, and the
// caller asks Bullet. So a query gives what Bullet gives, at a fraction of
// the cost. (Bullet's ray test cannot be bounded so: its hits can lie a
// tenth of a unit off the box.)
#include "engine/core/Math.h"

namespace engine {

struct BoxPlacement {
    Vec3 center{0};
    Quat rotation = math::Identity;
    Vec3 half{0.5f}; // half extents, the collision margin included
    float margin = 0;
};

enum class Answer { No, Yes, Unsure };

// Whether a sphere touches the box as Bullet's contact test sees it: the
// box's core (half extents less the margin) rounded by the margin.
Answer SphereTouchesBox(const Vec3& center, float radius, const BoxPlacement& box);

} // namespace engine
