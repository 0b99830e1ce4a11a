#pragma once
// Helpers bought per income building.
#include "model/GameEnums.h"

#include <cereal/cereal.hpp>
#include <map>
#include <optional>

class BuyHelper {
public:
    bool IsBuy() const { return isBuy; }
    void Buy() { isBuy = true; }

    template <class Archive> void serialize(Archive& archive, std::uint32_t /*version*/) { archive(isBuy); }

private:
    bool isBuy = false;
};

class BuyHelpersData {
public:
    // Creates the entry (not bought) on first access.
    BuyHelper& GetObjectData(EObjectType type);

    const std::optional<std::map<EObjectType, BuyHelper>>& Entries() const { return buyDictionary; }

    template <class Archive> void serialize(Archive& archive, std::uint32_t /*version*/) {
        archive(buyDictionary);
    }

private:
    std::optional<std::map<EObjectType, BuyHelper>> buyDictionary;
};

CEREAL_CLASS_VERSION(BuyHelper, 1);
CEREAL_CLASS_VERSION(BuyHelpersData, 1);
