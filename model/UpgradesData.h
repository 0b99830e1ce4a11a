#pragma once
// Bought player upgrade levels and mill upgrade levels.
#include "model/GameEnums.h"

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

    template <class Archive> void serialize(Archive& archive, std::uint32_t /*version*/) {
        archive(upgrades, millUpgrades);
    }

private:
    std::optional<std::map<EUpgradeType, int>> upgrades;
    std::optional<std::map<EObjectType, int>> millUpgrades;
};

CEREAL_CLASS_VERSION(UpgradesData, 1);
