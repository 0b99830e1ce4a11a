#include "resources/RecoveryMiningSystem.h"

#include "engine/core/Time.h"
#include "model/GameData.h"
#include "resources/MiningPlaceComponent.h"

void RecoveryMiningSystem::OnUpdate() {
    const float dt = engine::Time::deltaTime();
    for (const auto& ref : game->miningPlaceComponents) {
        MiningPlaceComponent* place = ref.Get();
        if (place == nullptr || place->CurrentState() != EMiningState::Recovery) {
            continue;
        }
        if (place->CurrentRecoveryTime < 0) {
            place->SetState(EMiningState::CanMining, true);
        }
        place->CurrentRecoveryTime -= dt;
    }
}
