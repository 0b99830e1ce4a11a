#pragma once
// An axis-aligned rectangle in pixels, origin bottom-left, y up.
#include "engine/core/Math.h"

namespace engine {

struct ScreenRect {
    Vec2 min{0};
    Vec2 size{0};

    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    // Edges inclusive, so a press on a shared border hits the topmost element.
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

} // namespace engine
