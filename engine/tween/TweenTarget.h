#pragma once
// What a tween animates, as a key for per-target queries plus the target's
// lifetime token, so a destroyed target ends its tweens instead of dangling.
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <memory>

namespace engine {

struct TweenTarget {
    const void* key = nullptr;
    std::weak_ptr<const void> life;
    bool tracked = false;

    TweenTarget() = default;
    TweenTarget(const Object& object) : key(&object), life(object.LifeToken()), tracked(true) {}
    TweenTarget(const Transform& transform) : key(&transform), life(transform.LifeToken()), tracked(true) {}

    bool gone() const { return tracked && life.expired(); }
};

} // namespace engine
