/*
 * Works out how many pixels a canvas unit covers and finds the canvas that governs a nested one.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <cmath>

namespace engine {

float Canvas::ScaleFactorFor(Vec2 screen, Vec2 reference, float match) {
    // A zero or negative side has no usable ratio or logarithm, so the scale falls back to 1.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) {
        return 1;
    }
    // Blending in log space keeps a 2x wider and 2x shorter screen at scale 1.
    const float w = std::log2(screen.x / reference.x);
    const float h = std::log2(screen.y / reference.y);
    const float m = math::Clamp01(match);
    // A 2160x1920 screen against 1080x1920 gives w = 1 and h = 0; match 0.5 yields 2^0.5, about
    // 1.41.
    return std::exp2(w + (h - w) * m);
}

float Canvas::ScaleFactor() const {
    if (!isScreenSpace()) {
        return 1;
    }
    const World* world = World::TryCurrent();
    const Vec2 screen = world != nullptr ? world->screenSize() : referenceResolution;
    return ScaleFactorFor(screen, referenceResolution, matchWidthOrHeight);
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) {
            // Overwritten at each canvas met on the way up, so the topmost one wins.
            root = c;
        }
    }
    return root;
}

} // namespace engine
