#include "construction/ExchangerComponent.h"

#include "construction/ZoneFillerComponent.h"
#include "engine/core/GameObject.h"

void ExchangerComponent::Connect(bool haveEnergy) {
    BuildingComponent::Connect(haveEnergy);
    for (const auto& work : WorkObjects) {
        if (engine::GameObject* o = work.Get()) {
            o->SetActive(haveEnergy);
        }
    }
}
