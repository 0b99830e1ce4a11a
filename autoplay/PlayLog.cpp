/*
 * Compares each frame's sight with the one before and adds the differences to the totals, the
 * mission records and the timeline. The previous sight is the state it all rests on, so the first
 * usable call only stores a baseline, and calls must come in time order.
 */
#include "autoplay/PlayLog.h"

#include "engine/core/World.h"
#include "framework/Bootstrap.h"
#include "model/PlayerData.h"
#include "progression/MissionObject.h"
#include "progression/MissionSystem.h"
#include "progression/MissionsConfig.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace autoplay {
namespace {

int HelpersBought(PlayerData& player) {
    int count = 0;
    if (const auto& entries = player.helpersData.Entries()) {
        for (const auto& [type, helper] : *entries) {
            count += helper.IsBuy() ? 1 : 0;
        }
    }
    return count;
}

} // namespace

void PlayLog::Observe(engine::World& world, const Sight& s, Activity lastActivity) {
    // Objects found in the scene are looked up again only after another load.
    if (indexedLoad != world.loadCount()) {
        indexedLoad = world.loadCount();
        bootstrapRef = engine::Ref<Corvel::Bootstrap>(world.scene().FindObjectOfType<Corvel::Bootstrap>());
        missionsRef = engine::Ref<MissionSystem>(world.scene().FindObjectOfType<MissionSystem>(true));
    }
    Corvel::Bootstrap* bootstrap = bootstrapRef.Get();
    PlayerData* player = bootstrap != nullptr ? bootstrap->PlayerData() : nullptr;
    const MissionSystem* system = missionsRef.Get();
    // Nothing is stored here, so the next usable call measures across the gap.
    if (player == nullptr || system == nullptr) {
        return;
    }
    if (started) {
        const double dt = s.time - lastTime;
        totals.time = s.time;
        totals.split[static_cast<size_t>(lastActivity)] += dt;
        totals.distance += glm::length(engine::Vec2{s.player.x - last.player.x, s.player.z - last.player.z});
        // Only the net change counts: from 50 to 30 adds 20 to moneySpent.
        const int moneyChange = s.money - last.money;
        (moneyChange > 0 ? totals.moneyEarned : totals.moneySpent) += std::abs(moneyChange);
        totals.woodMined += std::max(0, s.wood - last.wood);
        totals.stoneMined += std::max(0, s.stone - last.stone);
    }
    const int index = player->missionIndex;
    // The index starts at -1, so the first call opens a record. Going from 3 to 4 at 95 s ends one
    // record and starts the next at 95.
    if (index != missionIndex) {
        if (!missions.empty() && !missions.back().end) {
            missions.back().end = s.time;
        }
        missionIndex = index;
        const MissionObject* mission =
            system->missionsConfig != nullptr ? system->missionsConfig->GetMission(index) : nullptr;
        if (mission != nullptr) {
            missions.push_back({index, mission->description, EnumName(mission->missionType), s.time,
                                std::nullopt, mission->rewardCount});
        }
    }
    finished = system->CurrentMission() == nullptr && !system->RewardOpen();
    totals.helpersBought = HelpersBought(*player);

    // The small addition lets a summed time such as 2.9999999999 count as second 3.
    const int second = static_cast<int>(std::floor(s.time + 1e-9));
    if (timeline.empty() || timeline.back().second < second) {
        timeline.push_back(
            {second, s.money, s.wood, s.stone, s.energy, s.capacity, index, totals.helpersBought});
    }
    started = true;
    lastTime = s.time;
    last = s;
}

} // namespace autoplay
