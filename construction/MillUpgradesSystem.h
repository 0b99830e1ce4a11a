#pragma once
// Upgrades standing mills on their own pads: each level costs more, raises
// the mill's output and drops more pieces onto it.
#include "construction/PadSystem.h"
#include "construction/Purchase.h"
#include "framework/GameSystem.h"
#include "model/GameEnums.h"

#include <optional>

class MillComponent;
class MillUpgradeComponent;
class MillUpgradesConfig;

class MillUpgradesSystem : public PadSystem<MillUpgradeComponent, Corvel::GameSystem> {
public:
    const MillUpgradesConfig* millUpgradesConfig = nullptr;

    void OnInit() override;

    // Re-tints every pad; called on every counter change.
    void CheckMillsUpgrades(EResourceType changed);

    template <class F> static void Fields(F& f) {
        f("millUpgradesConfig", &MillUpgradesSystem::millUpgradesConfig);
    }

private:
    ZoneFillerComponent& FillerOf(MillUpgradeComponent& pad) override;
    bool CanFill(MillUpgradeComponent& pad) override;
    std::string Missing(MillUpgradeComponent& pad) override;
    void Filled(MillUpgradeComponent& pad) override;
    void UpgradeMill(MillUpgradeComponent& pad);
    void UpdateMillModel(EObjectType type);
    void UpdateAllMills();
    void UpgradeEvent(EObjectType type);
    const MillUpgradesConfig& Config() const;
    int MaxLevel(EObjectType type) const;
    // The price of the next level; nothing once the mill is at its top level.
    std::optional<Price> NextPrice(EObjectType type);
};
