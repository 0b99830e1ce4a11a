#pragma once
// The shop of the player-upgrade building: waiting in its zone opens the
// upgrade window, whose rows buy carrying capacity and walking speed levels.
#include "construction/PadSystem.h"
#include "framework/GameSystem.h"
#include "model/GameEnums.h"
#include "progression/UpgradeUIScreen.h"

#include <string>
#include <vector>

class PlayerUpgradeComponent;
class UpgradeConfig;

class PlayerUpgradeSystem
    : public PadSystem<PlayerUpgradeComponent, Corvel::GameSystemWithScreen<UpgradeUIScreen>> {
public:
    std::vector<const UpgradeConfig*> upgradeConfigs;

    void OnInit() override;

    template <class F> static void Fields(F& f) { f("upgradeConfigs", &PlayerUpgradeSystem::upgradeConfigs); }

private:
    ZoneFillerComponent& FillerOf(PlayerUpgradeComponent& building) override;
    bool CanFill(PlayerUpgradeComponent& building) override;
    std::string Missing(PlayerUpgradeComponent& building) override;
    void Filled(PlayerUpgradeComponent& building) override;
    void Left(PlayerUpgradeComponent& building) override;
    float FillSeconds() const override { return 1.5f; }
    void OpenUpgradesWindow();
    void HideUpgradesWindow();
    void UpdateWindow();
    static std::string EffectText(const UpgradeConfig& config, int level);
    bool CheckCanBuy(EUpgradeType type, bool needBuy);
    void Buy(EUpgradeType type, int price);
    const UpgradeConfig& ConfigOf(EUpgradeType type) const;
};
