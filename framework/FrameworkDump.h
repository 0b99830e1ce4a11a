#pragma once
// The framework's part of a headless state dump: the bootstrap, the current
// and last game state, the built states with their systems, and the screens.
#include <nlohmann/json_fwd.hpp>

namespace engine {
class World;
}

namespace Corvel {

nlohmann::json DumpFrameworkState(engine::World& world);

} // namespace Corvel
