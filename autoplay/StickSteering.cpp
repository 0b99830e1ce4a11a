/*
 * Follow stores a way and resets the progress state; Steer, called each frame, drops the points
 * already reached and heads for the first one left. Once a second it measures the ground covered,
 * and too little of it brings on a sidestep and counts toward Stuck.
 */
#include "autoplay/StickSteering.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace autoplay {
namespace {

constexpr float CornerReach = 0.6f;
constexpr double CheckEvery = 1.0;  // seconds between progress checks
constexpr float MinProgress = 0.5f; // metres the player must cover per check
constexpr double SidestepFor = 0.6; // seconds

float Flat(engine::Vec3 a, engine::Vec3 b) {
    return glm::length(engine::Vec2{a.x - b.x, a.z - b.z});
}

} // namespace

engine::Vec2 StickSteering::StickToward(engine::Vec2 direction) {
    if (glm::length(direction) < 1e-6f) {
        return engine::Vec2{0};
    }
    constexpr float Step = 2 * 3.14159265358979f / 72;
    // Rounds to the nearest 5 degrees: 47 becomes 45, giving {0.707, 0.707}.
    const float angle = std::round(std::atan2(direction.y, direction.x) / Step) * Step;
    // Rounded to 1/1000 so the stick reads back from a script exactly as set.
    auto tidy = [](float v) { return std::round(v * 1000) / 1000; };
    return {tidy(std::cos(angle)), tidy(std::sin(angle))};
}

void StickSteering::Follow(std::vector<engine::Vec3> way, float reach) {
    path = std::move(way);
    reachLast = reach;
    // A negative time makes the next Steer take a new baseline.
    checkTime = -1;
    sidestepUntil = -1;
    stuckCount = 0;
}

engine::Vec2 StickSteering::Steer(engine::Vec3 player, double time) {
    // The last point is never dropped here; it is judged by reachLast below.
    while (path.size() > 1 && Flat(player, path.front()) < CornerReach) {
        path.erase(path.begin());
    }
    if (path.empty() || (path.size() == 1 && Flat(player, path.front()) <= reachLast)) {
        path.clear();
        return engine::Vec2{0};
    }
    if (checkTime < 0) {
        checkTime = time;
        checkPosition = player;
    } else if (time - checkTime >= CheckEvery) {
        if (Flat(player, checkPosition) < MinProgress) {
            ++stuckCount;
            // Flipping the sign makes successive sidesteps try opposite sides; {-z, x} is at right
            // angles to the way ahead.
            sidestepTurn = -sidestepTurn;
            const engine::Vec3 to = path.front() - player;
            sidestep = engine::Vec2{-to.z, to.x} * static_cast<float>(sidestepTurn);
            sidestepUntil = time + SidestepFor;
        } else {
            stuckCount = 0;
        }
        checkTime = time;
        checkPosition = player;
    }
    if (time < sidestepUntil) {
        return StickToward(sidestep);
    }
    const engine::Vec3 to = path.front() - player;
    return StickToward({to.x, to.z});
}

} // namespace autoplay
