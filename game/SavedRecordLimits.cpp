#include "game/SavedRecordLimits.h"

#include "engine/core/Content.h"
#include "model/BuildConfig.h"
#include "model/MillUpgradesConfig.h"
#include "model/UpgradeConfig.h"
#include "progression/MissionsConfig.h"

#include <algorithm>

namespace {
template <class K> void Raise(std::map<K, int>& table, K key, int value) {
    int& bound = table.try_emplace(key, 0).first->second;
    bound = std::max(bound, value);
}
} // namespace

RecordLimits SavedRecordLimits(engine::Content& content) {
    RecordLimits limits;
    limits.missionCount = 0;
    limits.missionValue = 0;
    for (const MissionsConfig* list : content.AssetsOfType<MissionsConfig>()) {
        limits.missionCount = std::max(*limits.missionCount, static_cast<int>(list->missions.size()));
        for (const MissionObject& mission : list->missions) {
            limits.missionValue = std::max(*limits.missionValue, mission.count);
        }
    }
    // A player upgrade is bought while the level is below MaxLevel - 1.
    limits.upgradeLevels.emplace();
    for (const UpgradeConfig* curve : content.AssetsOfType<UpgradeConfig>()) {
        Raise(*limits.upgradeLevels, curve->Type, std::max(curve->MaxLevel - 1, 0));
    }
    limits.millLevels.emplace();
    for (const MillUpgradesConfig* mills : content.AssetsOfType<MillUpgradesConfig>()) {
        for (const MillUpgrade& mill : mills->upgrades) {
            Raise(*limits.millLevels, mill.objectType, mill.maxLevel);
        }
    }
    limits.buildPrices.emplace();
    for (const BuildConfig* build : content.AssetsOfType<BuildConfig>()) {
        Raise(*limits.buildPrices, build->ObjectType, build->BuildPrice);
    }
    return limits;
}
