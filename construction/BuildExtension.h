#pragma once
// Raising a building (level 0) or the pieces of a mill upgrade level (n >= 1):
// each part drops into place from above, one after another.
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "model/GameEnums.h"

class BuildingComponent;

struct BuildExtension {
    // Run it on a component that outlives the animation (the zone or pad).
    // Ends quietly if the building is destroyed meanwhile.
    static engine::Routine BuildRoutine(EObjectType type, engine::Ref<BuildingComponent> building, int level,
                                        float delay);
};
