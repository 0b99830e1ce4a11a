#pragma once
// A start that failed inside the world (a broken scene, a save that cannot be
// opened): the reason goes to stderr and onto the screen, and the game stays
// up showing it until the player closes it. The window and the page share it.
namespace engine {
class World;
}

namespace app {

void ShowStartFailure(engine::World& world);

} // namespace app
