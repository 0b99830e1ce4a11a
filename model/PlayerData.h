#pragma once
// The player's saved progress. One instance is shared by the bootstrap, the
// save installer and every system; the whole graph is written on each save.
#include "engine/core/Ref.h"
#include "model/BuildData.h"
#include "model/BuyHelpersData.h"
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

    template <class Archive> void serialize(Archive& archive, std::uint32_t /*version*/) {
        archive(haptic, firstLaunchCompleted, missionIndex, missionValue, wiresTutor, firstExchange,
                tutorCompleted, millCount, incomeCount, resourcesData, buildData, upgradeData, helpersData);
    }
};

} // namespace Corvel

using Corvel::PlayerData;

CEREAL_CLASS_VERSION(Corvel::PlayerData, 1);
