#pragma once
// Closed-form answers for a box, bounded the way Bullet's own iterative
// answers are. A sphere against a box: where Bullet could answer either way (near the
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

// Whether the box lies more than `gap` away from the axis-aligned box lo..hi
// along one of their six face directions (so no sweep inside lo..hi can
// meet it). False says nothing: they may still be apart.
bool BoxClearOf(const Vec3& lo, const Vec3& hi, const BoxPlacement& box, float gap);

} // namespace engine
