#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/KinematicBody.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
PhysicsWorld* WorldOf(const Component& c) {
    Scene* scene = c.gameObject().scene();
    if (scene == nullptr || !scene->live() || scene->world() == nullptr) {
        return nullptr;
    }
    return &scene->world()->GetService<PhysicsWorld>();
}
} // namespace

Collider::~Collider() {
    if (physics != nullptr) {
        physics->Remove(*this);
    }
}

void Collider::OnEnable() {
    if (physics == nullptr) {
        if (PhysicsWorld* w = WorldOf(*this)) {
            w->Add(*this);
        }
    }
}

void Collider::OnDisable() {
    if (physics != nullptr) {
        physics->Remove(*this);
    }
}

int Collider::layer() const {
    return gameObject().layer();
}

Vec3 Collider::worldCenter() const {
    return transform().TransformPoint(center);
}

ShapeDesc CapsuleCollider::Describe(const Vec3& s) const {
    const Vec3 a = glm::abs(s);
    ShapeDesc d;
    d.kind = ShapeKind::Capsule;
    d.axis = std::clamp(direction, 0, 2);
    const float along = d.axis == 0 ? a.x : d.axis == 1 ? a.y : a.z;
    // The larger cross scale wins, so the capsule stays round: axis y, radius 0.5 and scale (1, 3,
    // 2) give radius 1.
    const float across = d.axis == 0   ? std::max(a.y, a.z)
                         : d.axis == 1 ? std::max(a.x, a.z)
                                       : std::max(a.x, a.y);
    d.radius = std::abs(radius) * across;
    d.height = std::abs(height) * along;
    return d;
}

ShapeDesc CharacterController::Describe(const Vec3& s) const {
    const Vec3 a = glm::abs(s);
    ShapeDesc d;
    d.kind = ShapeKind::Capsule;
    d.axis = 1;
    d.radius = std::abs(radius) * std::max(a.x, a.z);
    d.height = std::abs(height) * a.y;
    return d;
}

void MeshCollider::SetFlatGround(float sizeX, float sizeZ) {
    const float x = sizeX * 0.5f;
    const float z = sizeZ * 0.5f;
    vertices = {{-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}};
    // This winding makes both normals point up (+y).
    triangles = {0, 2, 1, 0, 3, 2};
    MarkChanged();
}

ShapeDesc MeshCollider::Describe(const Vec3& s) const {
    ShapeDesc d;
    d.kind = ShapeKind::Mesh;
    d.size = s;
    // Mixing in both counts means that adding or removing vertices or indices normally triggers a
    // rebuild by itself; edits in place need MarkChanged.
    d.meshVersion = version ^ (static_cast<uint64_t>(vertices.size()) << 24) ^
                    (static_cast<uint64_t>(triangles.size()) << 44);
    return d;
}

void KinematicBody::OnEnable() {
    if (PhysicsWorld* w = WorldOf(*this)) {
        w->RefreshBodies(gameObject());
    }
}

void KinematicBody::OnDisable() {
    if (PhysicsWorld* w = WorldOf(*this)) {
        // Passing this leaves the component out of the count, whatever its enabled state reads
        // during the call.
        w->RefreshBodies(gameObject(), this);
    }
}

} // namespace engine
