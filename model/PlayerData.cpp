#include "model/PlayerData.h"

#include <limits>

namespace Corvel {

RecordRepairs PlayerData::Repair() {
    RecordRepairs repairs;
    // An index past the mission list is the mission system's to repair: the
    // list is content, not known here.
    ClampField(missionIndex, 0, std::numeric_limits<int>::max(), "missionIndex", repairs);
    ClampField(missionValue, 0, std::numeric_limits<int>::max(), "missionValue", repairs);
    ClampField(millCount, 0, MaxMillCount, "millCount", repairs);
    ClampField(incomeCount, 0, MaxIncomeCount, "incomeCount", repairs);
    resourcesData.Repair(repairs);
    buildData.Repair(repairs);
    upgradeData.Repair(repairs);
    helpersData.Repair(repairs);
    return repairs;
}

} // namespace Corvel
