/*
 * Describes a box by its full edge lengths times the object's scale; the absolute value turns size
 * 1 at scale -2 into 2.
 */
#pragma once
#include "engine/physics/Collider.h"

#include <cmath>

namespace engine {

class BoxCollider : public Collider {
public:
    Vec3 size{1};

    template <class F> static void Fields(F& f) {
        Collider::Fields(f);
        f("size", &BoxCollider::size);
    }

    ShapeDesc Describe(const Vec3& s) const override {
        ShapeDesc d;
        d.kind = ShapeKind::Box;
        d.size = glm::abs(size * s);
        return d;
    }
};

} // namespace engine
