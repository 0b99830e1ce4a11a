#include "autoplay/PlayLog.h"

#include "engine/core/World.h"
#include "framework/Bootstrap.h"
#include "model/GameData.h"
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

// The money still to pay into the mission's build zone or mill pad, where that
// price is in money; 0 otherwise.
int MoneyNeeded(const MissionRecord& mission, const Sight& s) {
    const std::vector<Spot>* spots = mission.general == EMissionType::Build     ? &s.zones
                                     : mission.general == EMissionType::Upgrade ? &s.millPads
                                                                                : nullptr;
    if (spots == nullptr) {
        return 0;
    }
    for (const Spot& spot : *spots) {
        if (spot.object == mission.object && spot.resource == EResourceType::Money) {
            return std::max(0, spot.price - spot.paid);
        }
    }
    return 0;
}

int UpgradesBought(const PlayerData& player) {
    int count = 0;
    if (const auto& levels = player.upgradeData.Upgrades()) {
        for (const auto& [type, level] : *levels) {
            count += level;
        }
    }
    return count;
}

} // namespace

void Income::Add(int gain, bool exchangeOpen, long long& rewardOwed) {
    if (exchangeOpen) {
        sales += gain;
        return;
    }
    const long long reward = std::min<long long>(gain, rewardOwed);
    rewardOwed -= reward;
    rewards += reward;
    piles += gain - reward;
}

void PlayLog::Observe(engine::World& world, const Sight& s, Activity lastActivity,
                      const std::string& waitReason) {
    if (indexedLoad != world.loadCount()) {
        indexedLoad = world.loadCount();
        bootstrapRef = engine::Ref<Corvel::Bootstrap>(world.scene().FindObjectOfType<Corvel::Bootstrap>());
        missionsRef = engine::Ref<MissionSystem>(world.scene().FindObjectOfType<MissionSystem>(true));
    }
    Corvel::Bootstrap* bootstrap = bootstrapRef.Get();
    PlayerData* player = bootstrap != nullptr ? bootstrap->PlayerData() : nullptr;
    const MissionSystem* system = missionsRef.Get();
    if (player == nullptr || system == nullptr) {
        return;
    }
    MissionRecord* current = !missions.empty() && !missions.back().end ? &missions.back() : nullptr;
    if (started) {
        Account(s, lastActivity, waitReason, current);
    }
    const int index = player->missionIndex;
    if (index != missionIndex) {
        NextMission(index, *system, s.time, current);
    }
    finished = system->CurrentMission() == nullptr && !system->RewardOpen();
    totals.helpersBought = HelpersBought(*player);
    totals.upgradesBought = UpgradesBought(*player);
    totals.moneyOnHand = s.money;
    AddTimelineRow(s, index, *bootstrap);
    started = true;
    lastTime = s.time;
    last = s;
}

void PlayLog::Account(const Sight& s, Activity lastActivity, const std::string& waitReason,
                      MissionRecord* current) {
    const double dt = s.time - lastTime;
    const auto activity = static_cast<size_t>(lastActivity);
    totals.time = s.time;
    totals.split[activity] += dt;
    totals.distance += glm::length(engine::Vec2{s.player.x - last.player.x, s.player.z - last.player.z});
    const int moneyChange = s.money - last.money;
    (moneyChange > 0 ? totals.moneyEarned : totals.moneySpent) += std::abs(moneyChange);
    if (moneyChange > 0) {
        totals.income.Add(moneyChange, s.exchangeOpen || last.exchangeOpen, rewardOwed);
    }
    totals.woodMined += std::max(0, s.wood - last.wood);
    totals.stoneMined += std::max(0, s.stone - last.stone);
    if (current != nullptr) {
        current->split[activity] += dt;
        if (lastActivity == Activity::Waiting) {
            current->waits[waitReason.empty() ? "other" : waitReason] += dt;
        }
        const bool delivering = lastActivity == Activity::Paying || lastActivity == Activity::Upgrading ||
                                lastActivity == Activity::Selling;
        if (delivering && minedSinceTrip) {
            ++current->roundTrips;
            minedSinceTrip = false;
        }
    }
    minedSinceTrip = minedSinceTrip || lastActivity == Activity::Mining;
    const bool idle = lastActivity == Activity::Waiting || lastActivity == Activity::Touring;
    idleStretch = idle ? idleStretch + dt : 0;
    if (current != nullptr) {
        current->longestIdle = std::max(current->longestIdle, idleStretch);
    }
}

void PlayLog::NextMission(int index, const MissionSystem& system, double time, MissionRecord* current) {
    if (current != nullptr) {
        current->end = time;
        // A claim moves the index on; its coins land a moment later.
        if (index > missionIndex) {
            rewardOwed += current->reward;
        }
    }
    missionIndex = index;
    idleStretch = 0;
    const MissionObject* mission =
        system.missionsConfig != nullptr ? system.missionsConfig->GetMission(index) : nullptr;
    if (mission == nullptr) {
        return;
    }
    MissionRecord record;
    record.index = index;
    record.text = mission->description;
    record.kind = EnumName(mission->missionType);
    record.start = time;
    record.reward = mission->rewardCount;
    record.general = mission->generalMissionType;
    record.object = mission->objectType;
    missions.push_back(std::move(record));
}

void PlayLog::AddTimelineRow(const Sight& s, int index, const Corvel::Bootstrap& bootstrap) {
    const int second = static_cast<int>(std::floor(s.time + 1e-9));
    if (!timeline.empty() && timeline.back().second >= second) {
        return;
    }
    TimelineRow row;
    row.second = second;
    row.money = s.money;
    row.wood = s.wood;
    row.stone = s.stone;
    row.energy = s.energy;
    row.capacity = s.capacity;
    row.mission = index;
    row.helpers = totals.helpersBought;
    if (!missions.empty() && !missions.back().end) {
        row.need = MoneyNeeded(missions.back(), s);
    }
    if (const Corvel::GameData* game = bootstrap.GameData()) {
        row.demand = -game->spendEnergy;
        row.supply = game->resultEnergy - game->spendEnergy;
    }
    timeline.push_back(row);
}

} // namespace autoplay
