#include "construction/Purchase.h"

#include "construction/SpendPieces.h"
#include "model/GameSession.h"
#include "model/PlayerData.h"

bool Purchase(Corvel::PlayerData& player, const Corvel::GameData& game, Price price,
              const std::function<void()>& record, SpentPieces pieces, const std::function<void()>& after) {
    if (!player.resourcesData.TryPay(price.resource, price.amount)) {
        return false;
    }
    if (record) {
        record();
    }
    RequestGameSave();
    if (pieces.target != nullptr && pieces.count > 0) {
        SpendPieces(game, *pieces.target, price.resource, pieces.count, pieces.parent);
    }
    if (after) {
        after();
    }
    return true;
}
