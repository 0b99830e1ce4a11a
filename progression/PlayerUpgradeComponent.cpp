/*
 * Switches the building's working objects on and off together with its power.
 */
#include "progression/PlayerUpgradeComponent.h"

#include "construction/ZoneFillerComponent.h"
#include "engine/core/GameObject.h"

void PlayerUpgradeComponent::Connect(bool haveEnergy) {
    BuildingComponent::Connect(haveEnergy);
    SetAllActive(WorkObjects, haveEnergy);
}
