/*
 * Reads the player's load from the saved resource counters and resolves the zone listener, raising
 * an error instead of returning a fallback when something is missing.
 */
#include "player/PlayerComponent.h"

#include "engine/core/Required.h"
#include "model/GameSession.h"
#include "model/PlayerData.h"

#include <stdexcept>

int PlayerComponent::GetSum() const {
    PlayerData* player = SessionPlayerData();
    if (player == nullptr) {
        throw std::logic_error("the player's load is read before the progress record is loaded");
    }
    // GetRes creates a missing counter, so even this const read can add a zero entry to the
    // record.
    return player->resourcesData.GetRes(EResourceType::Tree).Res() +
           player->resourcesData.GetRes(EResourceType::Stone).Res();
}

Corvel::CollisionListener& PlayerComponent::ZoneListener(const engine::Ref<PlayerComponent>& player) {
    return engine::Required(engine::Required(player.Get(), "the player").CollisionListener(),
                            "the player's collision listener");
}
