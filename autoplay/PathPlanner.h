#pragma once
// Planning: the way from the player to a goal over the navigation mesh, as a
// list of ground points to walk through. Straight to the goal when the mesh
// knows no way (the goal off the mesh, or no mesh at all).
#include "engine/core/Math.h"

#include <vector>

namespace engine {
class World;
} // namespace engine

namespace autoplay {

std::vector<engine::Vec3> PlanPath(engine::World& world, engine::Vec3 from, engine::Vec3 to);

} // namespace autoplay
