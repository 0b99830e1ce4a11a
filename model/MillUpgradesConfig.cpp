/*
 * Prices mill upgrades from the first entry matching the mill; a missing entry gives nullptr from
 * GetUpgrade but an exception from GetPrice.
 */
#include "model/MillUpgradesConfig.h"

#include "model/ConfigMath.h"

const MillUpgrade* MillUpgradesConfig::GetUpgrade(EObjectType type) const {
    for (const MillUpgrade& entry : upgrades) {
        if (entry.objectType == type) {
            return &entry;
        }
    }
    return nullptr;
}

int MillUpgradesConfig::GetPrice(EObjectType type, int level, EResourceType& resourceType) const {
    const MillUpgrade* entry = GetUpgrade(type);
    if (entry == nullptr) {
        config_math::MissingEntry(id, "mill " + EnumName(type));
    }
    resourceType = entry->resourceType;
    // Base 100 with modifier 12.5 at level 3 gives 100 + 37 = 137.
    return entry->basePrice + config_math::TruncatedProduct(entry->priceModifier, level);
}
