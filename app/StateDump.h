#pragma once
// The JSON picture of a run at its end, for checks from outside.
#include "engine/core/World.h"

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>

namespace app {

nlohmann::json DumpState(engine::World& world);
// Writes DumpState to the file `target`, or to `out` for "-"; false, with a
// line on `err`, when the file cannot be written.
bool WriteStateDump(engine::World& world, const std::string& target, std::ostream& out, std::ostream& err);

} // namespace app
