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

bool BoxClearOf(const Vec3& lo, const Vec3& hi, const BoxPlacement& box, float gap) {
    const Vec3 center = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    const Vec3 offset = box.center - center;
    const glm::mat3 axes = glm::mat3_cast(box.rotation); // columns: the box's axes
    // Along the world axes, the turned box reaches |axes row| . half.
    for (int i = 0; i < 3; ++i) {
        const float reach = std::abs(axes[0][i]) * box.half.x + std::abs(axes[1][i]) * box.half.y +
                            std::abs(axes[2][i]) * box.half.z;
        if (std::abs(offset[i]) > half[i] + reach + gap) {
            return true;
        }
    }
    // Along the box's own axes, the other box reaches |axis| . half.
    for (int j = 0; j < 3; ++j) {
        const Vec3 axis = axes[j];
        const float reach = std::abs(axis.x) * half.x + std::abs(axis.y) * half.y + std::abs(axis.z) * half.z;
        if (std::abs(glm::dot(axis, offset)) > box.half[j] + reach + gap) {
            return true;
        }
    }
    return false;
}

} // namespace engine
