#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

int Physics::OverlapSphere(const Vec3& center, float radius, Collider** buffer, int capacity,
                           uint32_t layerMask, bool hitTriggers) {
    return World::Current().GetService<PhysicsWorld>().OverlapSphere(center, radius, buffer, capacity,
                                                                     layerMask, hitTriggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                      uint32_t layerMask, bool hitTriggers) {
    return World::Current().GetService<PhysicsWorld>().Raycast(origin, direction, maxDistance, hit, layerMask,
                                                               hitTriggers);
}

uint64_t Physics::LayerVersion(uint32_t layerMask) {
    return World::Current().GetService<PhysicsWorld>().LayerVersion(layerMask);
}

} // namespace engine
