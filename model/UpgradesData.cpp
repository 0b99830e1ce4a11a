#include "model/UpgradesData.h"

#include "model/GameSession.h"

#include <limits>

namespace {

template <class K> int ReadLevel(std::optional<std::map<K, int>>& levels, K type) {
    if (!levels) {
        levels.emplace();
    }
    auto [entry, created] = levels->try_emplace(type, 0);
    if (created) {
        RequestGameSave();
    }
    return entry->second;
}

template <class K> void RaiseLevel(std::optional<std::map<K, int>>& levels, K type) {
    if (!levels) {
        levels.emplace();
    }
    // operator[] starts an absent level at 0, so the first raise stores 1 even without an earlier
    // read.
    ++(*levels)[type];
    RequestGameSave();
}

} // namespace

int UpgradesData::GetLevel(EUpgradeType type) {
    return ReadLevel(upgrades, type);
}
void UpgradesData::AddLevel(EUpgradeType type) {
    RaiseLevel(upgrades, type);
}
int UpgradesData::GetMillLevel(EObjectType type) {
    return ReadLevel(millUpgrades, type);
}
void UpgradesData::AddMillLevel(EObjectType type) {
    RaiseLevel(millUpgrades, type);
}

void UpgradesData::Repair(const RecordLimits& limits, RecordRepairs& repairs) {
    constexpr int Unbounded = std::numeric_limits<int>::max();
    if (upgrades) {
        DropUnknownKeys(*upgrades, IsNamedValue<EUpgradeType>, "upgrades", repairs);
        for (auto& [type, level] : *upgrades) {
            ClampField(level, 0, RecordLimits::Of(limits.upgradeLevels, type, Unbounded),
                       "upgrades[" + EnumName(type) + "]", repairs);
        }
    }
    if (millUpgrades) {
        DropUnknownKeys(*millUpgrades, IsMillType, "millUpgrades", repairs);
        for (auto& [type, level] : *millUpgrades) {
            ClampField(level, 0, RecordLimits::Of(limits.millLevels, type, Unbounded),
                       "millUpgrades[" + EnumName(type) + "]", repairs);
        }
    }
}
