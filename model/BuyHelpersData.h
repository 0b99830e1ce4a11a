#pragma once
// Helpers bought per income building.
#include "engine/records/RecordVersion.h"
#include "model/GameEnums.h"
#include "model/RecordRepair.h"

#include <cereal/cereal.hpp>
#include <map>
#include <optional>

class BuyHelper {
public:
    bool IsBuy() const { return isBuy; }
    void Buy() { isBuy = true; }

    template <class Archive> void serialize(Archive& archive, std::uint32_t version) {
        engine::CheckRecordVersion<BuyHelper>(version, "BuyHelper");
        archive(isBuy);
    }

private:
    bool isBuy = false;
};

class BuyHelpersData {
public:
    // Creates the entry (not bought) on first access.
    BuyHelper& GetObjectData(EObjectType type);

    const std::optional<std::map<EObjectType, BuyHelper>>& Entries() const { return buyDictionary; }

    // Helpers serve income buildings only; entries under other keys are dropped.
    void Repair(RecordRepairs& repairs);

    template <class Archive> void serialize(Archive& archive, std::uint32_t version) {
        engine::CheckRecordVersion<BuyHelpersData>(version, "BuyHelpersData");
        archive(buyDictionary);
    }

private:
    std::optional<std::map<EObjectType, BuyHelper>> buyDictionary;
};

CEREAL_CLASS_VERSION(BuyHelper, 1);
CEREAL_CLASS_VERSION(BuyHelpersData, 1);
