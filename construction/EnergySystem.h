#pragma once
// The energy balance shown on the HUD (mills' output minus every finished
// building's use) and the distribution of each mill's output to its own
// consumers in order, which decides who is powered.
#include "engine/core/Math.h"
#include "framework/GameSystem.h"
#include "interface/GameUIScreen.h"
#include "model/GameEnums.h"

class BuildingComponent;
class EnergyConfig;

class EnergySystem : public Corvel::GameSystemWithScreen<GameUIScreen> {
public:
    const EnergyConfig* energyConfig = nullptr;
    engine::Color redColor{0.9f, 0.2f, 0.2f, 1};

    void OnInit() override;

    template <class F> static void Fields(F& f) {
        f("energyConfig", &EnergySystem::energyConfig);
        f("redColor", &EnergySystem::redColor);
    }

private:
    void CalculateEnergy(EObjectType type);
    void CheckEnergyDependencies(EObjectType type);
    void UpdateScreenEnergy();
    int GetMillsEnergy();
    int MillEnergy(EObjectType mill);
    BuildingComponent* FirstBuilding(EObjectType type) const;

    engine::Color _defaultColor;
    int _prevEnergy = 0;
};
