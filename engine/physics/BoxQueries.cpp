#include "engine/physics/BoxQueries.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Bullet's contact test is exact to well under this once the sphere's
// centre is clear of the box's core; nearer, it takes another path.
constexpr float kContactBand = 2e-3f;
constexpr float kCoreBand = 0.05f;

} // namespace

Answer SphereTouchesBox(const Vec3& center, float radius, const BoxPlacement& box) {
    const Vec3 local = glm::inverse(box.rotation) * (center - box.center);
    const Vec3 core = glm::max(box.half - Vec3(box.margin), Vec3(0));
    const Vec3 q = glm::abs(local) - core;
    const float coreDistance = glm::length(glm::max(q, Vec3(0))) + std::min(std::max({q.x, q.y, q.z}), 0.0f);
    if (coreDistance < kCoreBand) {
        return Answer::Unsure;
    }
    const float gap = coreDistance - box.margin - radius;
    const float band = kContactBand + 1e-5f * (radius + coreDistance);
    if (gap < -band) {
        return Answer::Yes;
    }
    return gap > band ? Answer::No : Answer::Unsure;
}

} // namespace engine
