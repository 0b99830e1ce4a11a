#pragma once
// The picture of a purchase: pieces of the resource paid fly from the player
// into the target and go back to the pool. The price is taken by the caller.
// Pieces start at the player, under `parent` when one is given.
#include "model/GameEnums.h"

namespace engine {
class Transform;
} // namespace engine

namespace Corvel {
class GameData;
} // namespace Corvel

void SpendPieces(const Corvel::GameData& game, engine::Transform& target, EResourceType type, int count = 10,
                 engine::Transform* parent = nullptr);
