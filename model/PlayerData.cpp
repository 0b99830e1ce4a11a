#include "model/PlayerData.h"

#include <cmath>
#include <limits>

namespace Corvel {

RecordRepairs PlayerData::Repair(const RecordLimits& limits) {
    RecordRepairs repairs;
    constexpr int Unbounded = std::numeric_limits<int>::max();
    ClampField(missionIndex, 0, limits.missionCount.value_or(Unbounded), "missionIndex", repairs);
    ClampField(missionValue, 0, limits.missionValue.value_or(Unbounded), "missionValue", repairs);
    ClampField(millCount, 0, MaxMillCount, "millCount", repairs);
    ClampField(incomeCount, 0, MaxIncomeCount, "incomeCount", repairs);
    if (!std::isfinite(timePlayed) || timePlayed < 0) {
        repairs.push_back("timePlayed " + std::to_string(timePlayed) + " is not a time: set to 0");
        timePlayed = 0;
    }
    if (moneyEarned < 0) {
        repairs.push_back("moneyEarned " + std::to_string(moneyEarned) + " is below 0: set to 0");
        moneyEarned = 0;
    }
    resourcesData.Repair(repairs);
    buildData.Repair(limits, repairs);
    upgradeData.Repair(limits, repairs);
    helpersData.Repair(repairs);
    return repairs;
}

} // namespace Corvel
