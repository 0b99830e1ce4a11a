#pragma once
// The JSON picture of a run at its end, for checks from outside.
#include <nlohmann/json.hpp>

#include "engine/core/World.h"

namespace app {

nlohmann::json DumpState(engine::World& world);

} // namespace app
