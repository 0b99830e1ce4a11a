/*
 * Bounds-checked lookup that returns a pointer into the list, not a copy.
 */
#include "progression/MissionsConfig.h"

const MissionObject* MissionsConfig::GetMission(int missionIndex) const {
    if (missionIndex < 0 || static_cast<std::size_t>(missionIndex) >= missions.size()) {
        return nullptr;
    }
    return &missions[static_cast<std::size_t>(missionIndex)];
}
