#pragma once
// Queries on the current world's physics.
#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"

#include <cstdint>

namespace engine {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

struct Physics {
    // Colliders touching the sphere, into the caller's buffer; returns how
    // many were written. Colliders beyond the buffer's end are not seen.
    static int OverlapSphere(const Vec3& center, float radius, Collider** buffer, int capacity,
                             uint32_t layerMask = LayerMask::Everything, bool hitTriggers = true);
    // First collider along the ray within maxDistance.
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                        uint32_t layerMask = LayerMask::Everything, bool hitTriggers = true);
    // Grows with every change to the colliders of those layers (see PhysicsWorld).
    static uint64_t LayerVersion(uint32_t layerMask);
};

} // namespace engine
