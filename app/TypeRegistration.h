#pragma once

namespace app {

// Registers every content type of the engine, the framework and the game.
void RegisterAllTypes();

} // namespace app
