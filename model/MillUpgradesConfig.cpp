#include "model/MillUpgradesConfig.h"

#include "model/ConfigMath.h"

#include <algorithm>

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
    return entry->Price(level);
}

int MillUpgrade::Price(int level) const {
    return basePrice + config_math::TruncatedProduct(priceModifier, level);
}

void MillUpgrade::CheckContent(const MillUpgrade& entry, engine::ReadContext& ctx) {
    config_math::CheckPriceCurve(entry.basePrice, "priceModifier", entry.priceModifier,
                                 std::max(entry.maxLevel - 1, 0), ctx);
}
