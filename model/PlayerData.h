#pragma once
// The player's saved progress. One instance is shared by the bootstrap, the
// save installer and every system; the whole graph is written on each save.
#include "engine/core/Ref.h"
#include "engine/records/RecordVersion.h"
#include "model/BuildData.h"
#include "model/BuyHelpersData.h"
#include "model/RecordLimits.h"
#include "model/ResourcesData.h"
#include "model/UpgradesData.h"

#include <cereal/cereal.hpp>

namespace Corvel {

// Lives in the framework's namespace: the framework loads, hands out and
// saves it without knowing its fields.
class PlayerData : public engine::Object {
public:
    bool haptic = true;
    bool firstLaunchCompleted = false;
    int missionIndex = 0;
    int missionValue = 0;
    bool wiresTutor = true;
    bool firstExchange = true;
    bool tutorCompleted = false;
    int millCount = 0;
    int incomeCount = 0;
    ResourcesData resourcesData;
    BuildData buildData;
    UpgradesData upgradeData;
    BuyHelpersData helpersData;
    // Seconds of game time played and all money ever gained, for the summary
    // after the mission chain. Version 2; older records start them at 0.
    double timePlayed = 0;
    long long moneyEarned = 0;

    // How many buildings of each kind the counters may reach: the six mills
    // and the ten other buildings whose completion they count.
    static constexpr int MaxMillCount = 6;
    static constexpr int MaxIncomeCount = 10;

    // Checks every field of a loaded record against what the game allows and
    // repairs what is out of range (see model/RecordRepair.h).
    // `limits` are the bounds the content sets (model/RecordLimits.h).
    RecordRepairs Repair(const RecordLimits& limits = {});

    // Field by field in the order of their versions: a field added later goes
    // at the end behind `if (version >= N)`, and the class version becomes N.
    template <class Archive> void serialize(Archive& archive, std::uint32_t version) {
        engine::CheckRecordVersion<PlayerData>(version, "PlayerData");
        archive(haptic);
        archive(firstLaunchCompleted);
        archive(missionIndex);
        archive(missionValue);
        archive(wiresTutor);
        archive(firstExchange);
        archive(tutorCompleted);
        archive(millCount);
        archive(incomeCount);
        archive(resourcesData);
        archive(buildData);
        archive(upgradeData);
        archive(helpersData);
        if (version >= 2) {
            archive(timePlayed);
            archive(moneyEarned);
        }
    }
};

} // namespace Corvel

using Corvel::PlayerData;

CEREAL_CLASS_VERSION(Corvel::PlayerData, 2);
