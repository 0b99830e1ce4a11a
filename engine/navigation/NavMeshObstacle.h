#pragma once
// A box, in the object's local space, cut out of the navigation mesh when it
// is built. Solid colliders outside every surface are cut out as well; this
// is for obstacles that have no collider.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class NavMeshObstacle : public Component {
public:
    Vec3 center{0};
    Vec3 size{1};

    template <class F> static void Fields(F& f) {
        f("center", &NavMeshObstacle::center);
        f("size", &NavMeshObstacle::size);
    }
};

} // namespace engine
