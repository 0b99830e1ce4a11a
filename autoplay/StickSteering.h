#pragma once
// Steering: turns a planned way into stick directions, frame by frame. The
// stick is held at full deflection in one of a fixed set of directions, so a
// recorded run stays short; a player who stops moving while steered is
// walked sideways for a moment to get free of what holds it.
#include "engine/core/Math.h"

#include <vector>

namespace autoplay {

class StickSteering {
public:
    // A new way to follow; `reach` is how close to the last point counts as there.
    void Follow(std::vector<engine::Vec3> way, float reach);
    void Stop() { path.clear(); }
    bool Active() const { return !path.empty(); }

    // The stick for this frame (zero when there or stopped).
    engine::Vec2 Steer(engine::Vec3 player, double time);
    // Frames where the steered player hardly moved since the way was set.
    bool Stuck() const { return stuckCount >= 3; }

    // Full deflection toward a ground direction, snapped to one of 72 headings.
    static engine::Vec2 StickToward(engine::Vec2 direction);

private:
    std::vector<engine::Vec3> path;
    float reachLast = 0.5f;
    engine::Vec3 checkPosition{0};
    double checkTime = -1;
    double sidestepUntil = -1;
    engine::Vec2 sidestep{0};
    int stuckCount = 0;
    int sidestepTurn = 1;
};

} // namespace autoplay
