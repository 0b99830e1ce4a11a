/*
 * Offers each system the three shared objects, matched through the game's own casts because those
 * classes are only declared here.
 */
#include "framework/GameSystem.h"

namespace Corvel {

void GameSystem::DeclareInjections(Injector& in) {
    const GameTypeBinding& types = GameTypes();
    in.Field(player, types.asPlayerData);
    in.Field(config, [&types](engine::Object* o) { return types.asGameConfig(o); });
    in.Field(game, types.asGameData);
}

} // namespace Corvel
