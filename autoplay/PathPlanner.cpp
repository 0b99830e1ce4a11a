#include "autoplay/PathPlanner.h"

#include "engine/core/World.h"
#include "engine/navigation/NavMeshService.h"

#include <glm/geometric.hpp>

namespace autoplay {

std::vector<engine::Vec3> PlanPath(engine::World& world, engine::Vec3 from, engine::Vec3 to) {
    std::vector<engine::Vec3> corners;
    if (auto* nav = world.FindService<engine::NavMeshService>(); nav != nullptr && nav->built()) {
        corners = nav->FindPath(from, to);
    }
    if (corners.empty()) {
        return {to};
    }
    // Off the mesh (on the elevator's deck, say), the way starts by stepping
    // straight onto it; on it, the first corner is where the player stands.
    const engine::Vec3 start = corners.front();
    if (glm::length(engine::Vec2{start.x - from.x, start.z - from.z}) < 0.3f) {
        corners.erase(corners.begin());
    }
    // The mesh ends short of walls and solid buildings; the goal itself is
    // still where the player should head last.
    corners.push_back(to);
    return corners;
}

} // namespace autoplay
