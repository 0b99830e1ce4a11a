#pragma once
// The framework configuration asset. It carries nothing yet; every system
// receives it so settings can be added without touching the wiring.
#include "engine/core/Asset.h"

namespace Corvel {

class GameConfig : public engine::Asset {};

} // namespace Corvel

using Corvel::GameConfig;
