/*
 * Steers the helpers on each update by two inputs: whether the player is free, and the
 * CurrentMiningPlace that ResourceMiningSystem writes. While the player is free, a helper without
 * a destination walks to the closest minable place of its type, starts mining once a place is
 * within reach, and sets out again when none is. Otherwise it is sent back to StartPosition, and
 * HaveDestination is cleared so that it chooses afresh later.
 */
#include "resources/HelpersSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Required.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "model/GameData.h"
#include "player/PlayerComponent.h"
#include "resources/HelperComponent.h"
#include "resources/MiningPlaceComponent.h"

#include <stdexcept>

namespace {

engine::NavMeshAgent& AgentOf(const HelperComponent& helper) {
    return engine::Required(helper.Agent(), "HelperComponent '" + helper.gameObject().name + "' agent");
}

} // namespace

void HelpersSystem::OnUpdate() {
    const bool playerFree = game->playerComponent->IsFree();
    for (const auto& ref : game->helperComponents) {
        HelperComponent* helper = ref.Get();
        if (helper == nullptr) {
            continue;
        }
        if (playerFree) {
            Work(*helper);
        } else if (helper->CurrentState() != EHelperState::None) {
            // Runs once per trip home: the None set below keeps later updates from requesting the
            // same path again.
            helper->HaveDestination = false;
            AgentOf(*helper).SetDestination(helper->StartPosition);
            helper->SetState(EHelperState::None);
        }
    }
}

void HelpersSystem::Work(HelperComponent& helper) const {
    if (helper.CurrentState() != EHelperState::Mining) {
        if (!helper.HaveDestination) {
            // If nothing is found, HaveDestination stays false and the search repeats on the next
            // update.
            SetOut(helper);
        }
        if (helper.CurrentState() == EHelperState::Walking && helper.CurrentMiningPlace.Get() != nullptr) {
            helper.SetState(EHelperState::Mining);
            // Drops the rest of the path, which would lead on to the place's own position.
            AgentOf(helper).ResetPath();
        }
        if (helper.CurrentState() != EHelperState::Mining) {
            return;
        }
    }
    // With nowhere to go the helper stays in Mining, and this search repeats on the next update.
    if (helper.CurrentMiningPlace.Get() == nullptr) {
        SetOut(helper);
    }
}

void HelpersSystem::SetOut(HelperComponent& helper) const {
    if (const MiningPlaceComponent* place = FindClosestPlace(helper)) {
        helper.SetState(EHelperState::Walking);
        SetDestination(helper, *place);
    }
}

MiningPlaceComponent* HelpersSystem::FindClosestPlace(const HelperComponent& helper) const {
    const engine::Vec3 from = helper.transform().position();
    MiningPlaceComponent* best = nullptr;
    float bestDistance = 0;
    for (const auto& ref : game->miningPlaceComponents) {
        MiningPlaceComponent* place = ref.Get();
        if (place == nullptr || place->ResourceType() != helper.ResourceType() ||
            place->CurrentState() != EMiningState::CanMining) {
            continue;
        }
        const engine::Vec3 d = place->transform().position() - from;
        // Squared distance gives the same order without a square root: offsets of 3 and 4 compare
        // as 25.
        const float distance = glm::dot(d, d);
        if (best == nullptr || distance < bestDistance) {
            best = place;
            bestDistance = distance;
        }
    }
    return best;
}

void HelpersSystem::SetDestination(HelperComponent& helper, const MiningPlaceComponent& place) const {
    helper.HaveDestination = true;
    AgentOf(helper).SetDestination(place.transform().position());
}
