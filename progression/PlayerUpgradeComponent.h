#pragma once
// The player-upgrade building: its purchase zone ring and the objects that
// show it is working.
#include "construction/BuildingComponent.h"

class ZoneFillerComponent;

class PlayerUpgradeComponent : public BuildingComponent {
public:
    engine::Ref<ZoneFillerComponent> ZoneFiller;
    std::vector<engine::Ref<engine::GameObject>> WorkObjects;

    void Connect(bool haveEnergy) override;

    template <class F> static void Fields(F& f) {
        BuildingComponent::Fields(f);
        f("ZoneFiller", &PlayerUpgradeComponent::ZoneFiller);
        f("WorkObjects", &PlayerUpgradeComponent::WorkObjects);
    }
};
