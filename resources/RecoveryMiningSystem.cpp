/*
 * Counts down places in recovery and makes them minable again. Each update first drains the game
 * data's recoveringPlaces into recovering, ordered by list index and without duplicates, then
 * ticks the timers, and last erases entries that are gone or out of recovery.
 */
#include "resources/RecoveryMiningSystem.h"

#include "engine/core/Time.h"
#include "model/GameData.h"
#include "resources/MiningPlaceComponent.h"

#include <algorithm>

void RecoveryMiningSystem::OnUpdate() {
    TakeNewlyRecovering();
    if (recovering.empty()) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    for (const auto& [index, ref] : recovering) {
        MiningPlaceComponent* place = ref.Get();
        if (place == nullptr || place->CurrentState() != EMiningState::Recovery) {
            continue;
        }
        // Tested before the subtraction, so a place returns on the update after the one that took
        // its timer below zero; exactly zero still waits.
        if (place->CurrentRecoveryTime < 0) {
            place->SetState(EMiningState::CanMining, true);
        }
        place->CurrentRecoveryTime -= dt;
    }
    // Erased after the loop, because removing entries during it would invalidate its iterators.
    std::erase_if(recovering, [](const auto& entry) {
        const MiningPlaceComponent* place = entry.second.Get();
        return place == nullptr || place->CurrentState() != EMiningState::Recovery;
    });
}

void RecoveryMiningSystem::TakeNewlyRecovering() {
    std::vector<engine::Ref<MiningPlaceComponent>>& fresh = game->recoveringPlaces;
    if (fresh.empty()) {
        return;
    }
    for (const auto& ref : fresh) {
        if (const MiningPlaceComponent* place = ref.Get()) {
            // A place that is not in the game data's list has no index to sort by and is not
            // counted down.
            if (const size_t index = RegistryIndex(*place); index != NotRegistered) {
                recovering.emplace_back(index, ref);
            }
        }
    }
    fresh.clear();
    // A place listed twice (gone into recovery again before it was taken) counts down once.
    std::stable_sort(recovering.begin(), recovering.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // unique drops only neighbouring duplicates, so it depends on the sort by index above.
    recovering.erase(std::unique(recovering.begin(), recovering.end(),
                                 [](const auto& a, const auto& b) { return a.first == b.first; }),
                     recovering.end());
}

size_t RecoveryMiningSystem::RegistryIndex(const MiningPlaceComponent& place) {
    const auto& places = game->miningPlaceComponents;
    const auto known = [&]() -> size_t {
        const auto it = indexOf.find(&place);
        // A remembered index counts only while the list still holds this very place there; the map
        // is not told when the list changes.
        return it != indexOf.end() && it->second < places.size() && places[it->second].Get() == &place
                   ? it->second
                   : NotRegistered;
    };
    if (const size_t index = known(); index != NotRegistered) {
        return index;
    }
    // Not seen yet, or the list changed since: index it again.
    indexOf.clear();
    for (size_t i = 0; i < places.size(); ++i) {
        if (const MiningPlaceComponent* listed = places[i].Get()) {
            indexOf.emplace(listed, i);
        }
    }
    // Still NotRegistered if the fresh index does not contain the place.
    return known();
}
