#pragma once
// The progress record as JSON, every field and nested record, for state dumps.
#include <nlohmann/json_fwd.hpp>

namespace Corvel {
class PlayerData;
} // namespace Corvel

nlohmann::json DumpPlayerData(const Corvel::PlayerData& player);
