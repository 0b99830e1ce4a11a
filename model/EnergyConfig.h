#pragma once
// Output of each mill and the consumers it powers, in priority order.
#include "engine/core/Asset.h"
#include "engine/core/FieldChecks.h"
#include "model/GameEnums.h"

#include <vector>

struct Energy {
    EObjectType objectType = EObjectType::None;
    std::vector<EObjectType> dependenceTypes;
    int baseEnergy = 0;
    float valueModifier = 0;

    template <class F> static void Fields(F& f) {
        f("objectType", &Energy::objectType);
        f("dependenceTypes", &Energy::dependenceTypes);
        f("baseEnergy", &Energy::baseEnergy, engine::AtLeast(0));
        f("valueModifier", &Energy::valueModifier);
    }
};

class EnergyConfig : public engine::Asset {
public:
    std::vector<Energy> energies;

    const std::vector<Energy>& GetEnergies() const { return energies; }
    // Output at a mill-upgrade level (not capped); logs the result.
    int GetEnergy(EObjectType type, int level) const;

    template <class F> static void Fields(F& f) { f("energies", &EnergyConfig::energies); }
};
