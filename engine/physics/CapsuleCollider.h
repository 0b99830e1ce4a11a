#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// Height runs end to end along the chosen axis (0 x, 1 y, 2 z).
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;

    template <class F> static void Fields(F& f) {
        Collider::Fields(f);
        f("radius", &CapsuleCollider::radius);
        f("height", &CapsuleCollider::height);
        f("direction", &CapsuleCollider::direction);
    }

    ShapeDesc Describe(const Vec3& s) const override;
};

} // namespace engine
