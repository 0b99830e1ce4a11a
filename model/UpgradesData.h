#pragma once
// Bought player upgrade levels and mill upgrade levels.
#include "engine/records/RecordVersion.h"
#include "model/GameEnums.h"
#include "model/RecordLimits.h"
#include "model/RecordRepair.h"

#include <cereal/cereal.hpp>
#include <map>
#include <optional>

class UpgradesData {
public:
    // The readers save when they create an entry, so a first lookup is
    // already part of the stored record.
    int GetLevel(EUpgradeType type);
    void AddLevel(EUpgradeType type);
    int GetMillLevel(EObjectType type);
    void AddMillLevel(EObjectType type);

    const std::optional<std::map<EUpgradeType, int>>& Upgrades() const { return upgrades; }
    const std::optional<std::map<EObjectType, int>>& MillUpgrades() const { return millUpgrades; }

    // Unknown upgrade kinds and mill upgrades of objects that are no mills are
    // dropped; negative levels become 0 (the configurations cap them above).
    // Levels past the configured last one are cut to it.
    void Repair(const RecordLimits& limits, RecordRepairs& repairs);

    template <class Archive> void serialize(Archive& archive, std::uint32_t version) {
        engine::CheckRecordVersion<UpgradesData>(version, "UpgradesData");
        archive(upgrades);
        archive(millUpgrades);
    }

private:
    std::optional<std::map<EUpgradeType, int>> upgrades;
    std::optional<std::map<EObjectType, int>> millUpgrades;
};

CEREAL_CLASS_VERSION(UpgradesData, 1);
