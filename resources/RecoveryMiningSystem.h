#pragma once
// Counts down mined-out places and lets them grow back.
#include "engine/core/Ref.h"
#include "framework/GameSystem.h"

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

class MiningPlaceComponent;

class RecoveryMiningSystem : public Corvel::GameSystem {
public:
    void OnUpdate() override;

private:
    static constexpr size_t NotRegistered = static_cast<size_t>(-1);
    // Takes the places the registry lists as recovering into `recovering`.
    void TakeNewlyRecovering();
    size_t RegistryIndex(const MiningPlaceComponent& place);

    // Places in recovery with their index in the registry's list, in that
    // order: the order in which a walk of the whole list would meet them.
    std::vector<std::pair<size_t, engine::Ref<MiningPlaceComponent>>> recovering;
    std::unordered_map<const MiningPlaceComponent*, size_t> indexOf;
};
