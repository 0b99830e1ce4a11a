#pragma once

namespace engine {

// Registers the surface, obstacle and agent components as content types.
void RegisterNavigationTypes();

} // namespace engine
