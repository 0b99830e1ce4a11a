#pragma once
// The exchanger building: its pad and the objects shown while it has power.
#include "construction/BuildingComponent.h"

class ExchangerZoneFillerComponent;

class ExchangerComponent : public BuildingComponent {
public:
    engine::Ref<ExchangerZoneFillerComponent> ZoneFiller;
    std::vector<engine::Ref<engine::GameObject>> WorkObjects;

    void Connect(bool haveEnergy) override;

    template <class F> static void Fields(F& f) {
        BuildingComponent::Fields(f);
        f("ZoneFiller", &ExchangerComponent::ZoneFiller);
        f("WorkObjects", &ExchangerComponent::WorkObjects);
    }
};
