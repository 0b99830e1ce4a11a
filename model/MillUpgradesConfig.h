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
        f("priceModifier", &MillUpgrade::priceModifier);
        f("maxLevel", &MillUpgrade::maxLevel, engine::AtLeast(0));
    }

    // Price of the upgrade from `level`.
    int Price(int level) const;
    // Every price offered, up to level maxLevel - 1, is at least 0.
    static void CheckContent(const MillUpgrade& entry, engine::ReadContext& ctx);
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
