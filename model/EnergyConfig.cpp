/*
 * Computes a mill's output from the first entry that matches its type: base 10 with modifier 2.5
 * at level 3 gives 10 + 7 = 17.
 */
#include "model/EnergyConfig.h"

#include "engine/core/Log.h"
#include "model/ConfigMath.h"

int EnergyConfig::GetEnergy(EObjectType type, int level) const {
    for (const Energy& entry : energies) {
        if (entry.objectType == type) {
            const int value = entry.baseEnergy + config_math::TruncatedProduct(entry.valueModifier, level);
            engine::Log::Info("Energy " + EnumName(type) + " Value " + std::to_string(value));
            return value;
        }
    }
    config_math::MissingEntry(id, "mill " + EnumName(type));
}
