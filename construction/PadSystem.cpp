/*
 * Reaches the player's trigger listener here, so PadSystem's template needs no player header.
 */
#include "construction/PadSystem.h"

#include "model/GameData.h"
#include "player/PlayerComponent.h"

Corvel::CollisionListener& PlayerZoneListener(const Corvel::GameData& game) {
    return PlayerComponent::ZoneListener(game.playerComponent);
}
