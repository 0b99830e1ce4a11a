#pragma once
// Upgrade price curve of each mill.
#include "engine/core/Asset.h"
#include "engine/core/FieldChecks.h"
#include "model/GameEnums.h"

#include <vector>

struct MillUpgrade {
    EObjectType objectType = EObjectType::None;
    EResourceType resourceType = EResourceType::Money;
    int basePrice = 0;
    float priceModifier = 0;
    int maxLevel = 0;

    template <class F> static void Fields(F& f) {
        f("objectType", &MillUpgrade::objectType);
        f("resourceType", &MillUpgrade::resourceType);
        f("basePrice", &MillUpgrade::basePrice, engine::AtLeast(0));
        f("priceModifier", &MillUpgrade::priceModifier, engine::AtLeast(0.0f));
        f("maxLevel", &MillUpgrade::maxLevel, engine::AtLeast(0));
    }
};

class MillUpgradesConfig : public engine::Asset {
public:
    std::vector<MillUpgrade> upgrades;

    // The first entry for the mill, or nullptr.
    const MillUpgrade* GetUpgrade(EObjectType type) const;
    // Price of the next upgrade from `level`; not capped by maxLevel (the caller stops offering).
    int GetPrice(EObjectType type, int level, EResourceType& resourceType) const;

    template <class F> static void Fields(F& f) { f("upgrades", &MillUpgradesConfig::upgrades); }
};
