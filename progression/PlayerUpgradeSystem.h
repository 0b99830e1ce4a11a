#pragma once
// The shop of the player-upgrade building: waiting in its zone opens the
// upgrade window, whose rows buy carrying capacity and walking speed levels.
#include "framework/GameSystem.h"
#include "model/GameEnums.h"
#include "progression/UpgradeUIScreen.h"

#include <vector>

namespace engine {
class Transform;
} // namespace engine

class UpgradeConfig;

class PlayerUpgradeSystem : public Corvel::GameSystemWithScreen<UpgradeUIScreen> {
public:
    std::vector<const UpgradeConfig*> upgradeConfigs;

    void OnInit() override;

    template <class F> static void Fields(F& f) { f("upgradeConfigs", &PlayerUpgradeSystem::upgradeConfigs); }

private:
    void EnterZone(engine::Transform& other);
    void ExitZone(engine::Transform& other);
    void OpenUpgradesWindow();
    void HideUpgradesWindow();
    void UpdateWindow();
    bool CheckCanBuy(EUpgradeType type, bool needBuy);
    void Buy(EUpgradeType type, int price);
    const UpgradeConfig& ConfigOf(EUpgradeType type) const;
};
