/*
 * Holds the exchange table as a list of records, each listing its fields for a visitor, and looks
 * values up by resource type.
 */
#pragma once
// Money paid per unit of each sellable resource.
#include "engine/core/Asset.h"
#include "engine/core/FieldChecks.h"
#include "model/GameEnums.h"

#include <vector>

struct Exchange {
    EResourceType resourceType = EResourceType::Tree;
    int exchange = 0;

    template <class F> static void Fields(F& f) {
        f("resourceType", &Exchange::resourceType);
        f("exchange", &Exchange::exchange, engine::AtLeast(0));
    }
};

class ExchangeConfig : public engine::Asset {
public:
    // Nothing here rejects duplicates; the lookup uses the first.
    std::vector<Exchange> exchanges;

    int GetExchange(EResourceType type) const;

    template <class F> static void Fields(F& f) { f("exchanges", &ExchangeConfig::exchanges); }
};
