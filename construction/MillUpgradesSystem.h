#pragma once
// Upgrades standing mills on their own pads: each level costs more, raises
// the mill's output and drops more pieces onto it.
#include "framework/GameSystem.h"
#include "model/GameEnums.h"

namespace engine {
class Transform;
} // namespace engine

class MillComponent;
class MillUpgradeComponent;
class MillUpgradesConfig;

class MillUpgradesSystem : public Corvel::GameSystem {
public:
    const MillUpgradesConfig* millUpgradesConfig = nullptr;

    void OnInit() override;

    // Re-tints every pad; called on every counter change.
    void CheckMillsUpgrades(EResourceType changed);

    template <class F> static void Fields(F& f) {
        f("millUpgradesConfig", &MillUpgradesSystem::millUpgradesConfig);
    }

private:
    void EnterZone(engine::Transform& other);
    void ExitZone(engine::Transform& other);
    void UpgradeMill(MillUpgradeComponent& pad);
    void UpdateMillModel(EObjectType type);
    void UpdateAllMills();
    void UpgradeEvent(EObjectType type);
    const MillUpgradesConfig& Config() const;
    int MaxLevel(EObjectType type) const;
};
