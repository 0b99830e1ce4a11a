/*
 * Passes the power state to the base building, then shows or hides the work objects to match.
 */
#include "construction/ExchangerComponent.h"

#include "construction/ZoneFillerComponent.h"
#include "engine/core/GameObject.h"

void ExchangerComponent::Connect(bool haveEnergy) {
    BuildingComponent::Connect(haveEnergy);
    SetAllActive(WorkObjects, haveEnergy);
}
