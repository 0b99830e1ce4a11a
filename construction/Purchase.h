#pragma once
// One purchase, always in the same order: pay the price, record what was
// bought, save, throw the pieces of the price into the target, then the
// rest. A price no longer held buys nothing, so a counter that fell during a
// fill never buys on credit.
#include "model/GameEnums.h"

#include <functional>
#include <string>

namespace engine {
class Transform;
} // namespace engine

namespace Corvel {
class GameData;
class PlayerData;
} // namespace Corvel

struct Price {
    EResourceType resource = EResourceType::Money;
    int amount = 0;
};

// The picture of the payment: `count` pieces of the resource fly from the
// player into `target` (none without a target) and go back to the pool; they
// start under `parent` when one is given.
struct SpentPieces {
    engine::Transform* target = nullptr;
    int count = 10;
    engine::Transform* parent = nullptr;
};

// False, and nothing done, when the price is not held.
// "Need 2 more wood": what the player lacks of `price`; empty when it can pay.
std::string MissingText(Corvel::PlayerData& player, Price price);
// The word a pad uses for the resource.
std::string ResourceWord(EResourceType type);

bool Purchase(Corvel::PlayerData& player, const Corvel::GameData& game, Price price,
              const std::function<void()>& record, SpentPieces pieces,
              const std::function<void()>& after = {});
