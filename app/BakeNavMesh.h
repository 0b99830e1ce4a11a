#pragma once
// millstead bake-navmesh: each scene of the build list loaded, its navigation
// mesh built and stored beside the scene, so that a first start reads it back.
#include "app/Options.h"

#include <ostream>

namespace app {

// Returns 0 when every scene was baked (or has no walkable surface), 1 when a file cannot be written.
int RunBakeNavMesh(const Options& options, std::ostream& out, std::ostream& err);

} // namespace app
