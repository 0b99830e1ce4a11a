/*
 * Lists helper prices as records found by object type, each with the resource that pays for it.
 */
#pragma once
// The price of the helper miner of each income building.
#include "engine/core/Asset.h"
#include "engine/core/FieldChecks.h"
#include "model/GameEnums.h"

#include <vector>

struct HelperPrice {
    EObjectType objectType = EObjectType::None;
    EResourceType resourceType = EResourceType::Money;
    int price = 0;

    template <class F> static void Fields(F& f) {
        f("objectType", &HelperPrice::objectType);
        f("resourceType", &HelperPrice::resourceType);
        f("price", &HelperPrice::price, engine::AtLeast(0));
    }
};

class HelpersConfig : public engine::Asset {
public:
    std::vector<HelperPrice> prices;

    // Returns the amount and writes its currency to resourceType; throws when the type has no
    // entry, leaving resourceType unchanged.
    int GetPrice(EObjectType type, EResourceType& resourceType) const;

    template <class F> static void Fields(F& f) { f("prices", &HelpersConfig::prices); }
};
