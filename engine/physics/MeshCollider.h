#pragma once
// Static triangle mesh (terrain). Triangles index into vertices, three
// indices per triangle, local space.
#include "engine/physics/Collider.h"

#include <vector>

namespace engine {

class MeshCollider : public Collider {
public:
    std::vector<Vec3> vertices;
    std::vector<int> triangles;

    template <class F> static void Fields(F& f) {
        Collider::Fields(f);
        f("vertices", &MeshCollider::vertices);
        f("triangles", &MeshCollider::triangles);
    }

    // Call after changing the triangles of a live collider.
    void MarkChanged() { ++version; }
    // A flat rectangle of the given extents on the local XZ plane.
    void SetFlatGround(float sizeX, float sizeZ);

    ShapeDesc Describe(const Vec3& s) const override;
    const std::vector<Vec3>* MeshVertices() const override { return &vertices; }
    const std::vector<int>* MeshTriangles() const override { return &triangles; }

private:
    uint64_t version = 1;
};

} // namespace engine
