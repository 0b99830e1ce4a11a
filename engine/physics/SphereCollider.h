/*
 * A round collision shape whose described radius follows the largest scale axis by magnitude, so
 * radius 0.5 under scale (1, -3, 2) is described as 1.5.
 */
#pragma once
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    template <class F> static void Fields(F& f) {
        Collider::Fields(f);
        f("radius", &SphereCollider::radius);
    }

    ShapeDesc Describe(const Vec3& s) const override {
        ShapeDesc d;
        d.kind = ShapeKind::Sphere;
        d.radius = std::abs(radius) * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
        return d;
    }
};

} // namespace engine
