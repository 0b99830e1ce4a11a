#pragma once
// The JSON picture of a run at its end, for checks from outside.
#include "engine/core/World.h"

#include <nlohmann/json.hpp>

namespace app {

nlohmann::json DumpState(engine::World& world);

} // namespace app
