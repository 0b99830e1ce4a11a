#pragma once
// Base of every collision shape on a scene object. While the collider is
// enabled and its object active it lives in the physics world; the object's
// layer decides which queries see it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

class PhysicsWorld;

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

// What the physics world needs to build the shape, scale already applied.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    Vec3 size{0};     // box: full extents; mesh: scale
    float radius = 0; // sphere, capsule
    float height = 0; // capsule, end to end
    int axis = 1;     // capsule: 0 x, 1 y, 2 z
    uint64_t meshVersion = 0;
    bool operator==(const ShapeDesc&) const = default;
};

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;
    Vec3 center{0}; // local offset of the shape

    template <class F> static void Fields(F& f) {
        f("isTrigger", &Collider::isTrigger);
        f("center", &Collider::center);
    }

    void OnEnable() override;
    void OnDisable() override;

    int layer() const;
    // World position of the shape's centre.
    Vec3 worldCenter() const;
    virtual ShapeDesc Describe(const Vec3& lossyScale) const = 0;
    // Triangles of a mesh shape, in local space.
    virtual const std::vector<Vec3>* MeshVertices() const { return nullptr; }
    virtual const std::vector<int>* MeshTriangles() const { return nullptr; }

protected:
    PhysicsWorld* physicsWorld() const { return physics; }

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics = nullptr;
    int slot = -1;
};

} // namespace engine
