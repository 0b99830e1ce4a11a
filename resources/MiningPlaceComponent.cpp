/*
 * Moves a place between minable and recovering and keeps its view in step with Hits. Entering
 * Recovery loads the timer and queues the place in recoveringPlaces, which RecoveryMiningSystem
 * drains; that system later sets CanMining, which refills Hits and shows the full model.
 */
#include "resources/MiningPlaceComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Required.h"
#include "model/GameData.h"
#include "model/GameSession.h"
#include "resources/MiningViewComponent.h"

#include <stdexcept>

MiningViewComponent& MiningPlaceComponent::View() {
    // Looked up on first use, then kept for later calls.
    if (_viewComponent.Get() == nullptr) {
        _viewComponent.Reset(
            &engine::Required(gameObject().GetComponent<MiningViewComponent>(),
                              "MiningPlaceComponent '" + gameObject().name + "' MiningViewComponent"));
    }
    return *_viewComponent;
}

void MiningPlaceComponent::SetState(EMiningState state, bool needAnim) {
    switch (state) {
    case EMiningState::Recovery:
        currentState = EMiningState::Recovery;
        CurrentRecoveryTime = static_cast<float>(recoveryTime);
        if (GameData* game = SessionGameData()) {
            game->recoveringPlaces.emplace_back(this);
        }
        break;
    case EMiningState::CanMining: {
        MiningViewComponent& view = View();
        currentState = EMiningState::CanMining;
        Hits = hitsCount;
        view.SetView(hitsCount, hitsCount, needAnim);
        break;
    }
    }
}

void MiningPlaceComponent::UpdateView() {
    View().SetView(Hits, hitsCount, true);
}

int MiningPlaceComponent::GetSpawnCount() const {
    // The upper bound of Range is left out, hence the + 1: with 1 and 3 the result is 1, 2 or 3.
    return engine::Random::Range(resourceCountPerHitMin, resourceCountPerHitMax + 1);
}
