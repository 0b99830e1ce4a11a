#include "progression/PlayStatsSystem.h"

#include "engine/core/Time.h"
#include "engine/signals/SignalHub.h"
#include "model/GameSignals.h"
#include "model/PlayerData.h"

void PlayStatsSystem::OnInit() {
    _money = player->resourcesData.GetRes(EResourceType::Money).Res();
    engine::SignalHub::Get<ResourcesChangedSignal>().AddListener(
        [this](EResourceType type) { MoneyChanged(type); }, LifeToken());
}

// Counted in memory every frame and written with the next save, like any
// other change of the record.
void PlayStatsSystem::OnUpdate() {
    player->timePlayed += engine::Time::deltaTime();
}

void PlayStatsSystem::MoneyChanged(EResourceType type) {
    if (type != EResourceType::Money) {
        return;
    }
    const int now = player->resourcesData.GetRes(EResourceType::Money).Res();
    if (now > _money) {
        player->moneyEarned += now - _money;
    }
    _money = now;
}
