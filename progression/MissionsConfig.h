#pragma once
// The ordered mission list; a mission's number is its place in the list.
#include "engine/core/Asset.h"
#include "progression/MissionObject.h"

#include <vector>

class MissionsConfig : public engine::Asset {
public:
    std::vector<MissionObject> missions;

    // nullptr at or past the end (and for a negative index).
    const MissionObject* GetMission(int missionIndex) const;

    // An empty list is a chain that is over from the start.
    template <class F> static void Fields(F& f) { f("missions", &MissionsConfig::missions); }
};
