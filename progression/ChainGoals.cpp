#include "progression/ChainGoals.h"

#include "construction/BuyHelperComponent.h"
#include "construction/IncomeComponent.h"
#include "construction/MillComponent.h"
#include "construction/MillUpgradeComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "model/GameData.h"
#include "model/MillUpgradesConfig.h"
#include "model/PlayerData.h"
#include "model/UpgradeConfig.h"

#include <algorithm>

namespace {

// Read without the record's lazy entries: looking must not change the save.
template <class K, class V> V Stored(const std::optional<std::map<K, V>>& entries, K key, V absent) {
    if (!entries) {
        return absent;
    }
    const auto it = entries->find(key);
    return it != entries->end() ? it->second : absent;
}

// A pad the player can walk onto now.
engine::Transform* OpenPad(engine::Component* pad) {
    if (pad == nullptr) {
        return nullptr;
    }
    const auto* collider = pad->gameObject().GetComponent<engine::Collider>();
    return collider != nullptr && collider->isActiveAndEnabled() ? &pad->transform() : nullptr;
}

ChainGoal MillGoal(const Corvel::PlayerData& player, const Corvel::GameData& game,
                   const MillUpgradesConfig& config) {
    ChainGoal goal{"upgrade every mill"};
    for (const auto& ref : game.millComponents) {
        const MillComponent* mill = ref.Get();
        const MillUpgrade* curve = mill != nullptr ? config.GetUpgrade(mill->ObjectType) : nullptr;
        if (curve == nullptr) {
            continue;
        }
        const int level =
            std::min(Stored(player.upgradeData.MillUpgrades(), mill->ObjectType, 0), curve->maxLevel);
        goal.total += curve->maxLevel;
        goal.done += level;
        if (level < curve->maxLevel && goal.target == nullptr) {
            goal.target = OpenPad(mill->MillUpgrade.Get());
        }
    }
    return goal;
}

ChainGoal HelperGoal(const Corvel::PlayerData& player, const Corvel::GameData& game) {
    ChainGoal goal{"buy every helper"};
    for (const auto& ref : game.incomeComponents) {
        const IncomeComponent* house = ref.Get();
        if (house == nullptr) {
            continue;
        }
        const bool isBuy = Stored(player.helpersData.Entries(), house->ObjectType, BuyHelper{}).IsBuy();
        goal.total += 1;
        goal.done += isBuy ? 1 : 0;
        if (!isBuy && goal.target == nullptr) {
            goal.target = OpenPad(house->BuyHelper.Get());
        }
    }
    return goal;
}

ChainGoal UpgradeGoal(const Corvel::PlayerData& player, const std::vector<const UpgradeConfig*>& configs,
                      engine::Transform* pad) {
    ChainGoal goal{"max the upgrades"};
    for (const UpgradeConfig* config : configs) {
        if (config == nullptr) {
            continue;
        }
        // Stored levels run to MaxLevel - 1, the top the window sells.
        const int top = std::max(0, config->MaxLevel - 1);
        goal.total += top;
        goal.done += std::min(Stored(player.upgradeData.Upgrades(), config->Type, 0), top);
    }
    goal.target = goal.done < goal.total ? pad : nullptr;
    return goal;
}

} // namespace

std::optional<ChainGoal> NextChainGoal(const Corvel::PlayerData& player, const Corvel::GameData& game,
                                       const ChainGoalSources& sources) {
    std::vector<ChainGoal> goals;
    if (sources.mills != nullptr) {
        goals.push_back(MillGoal(player, game, *sources.mills));
    }
    goals.push_back(HelperGoal(player, game));
    if (sources.upgrades != nullptr) {
        goals.push_back(UpgradeGoal(player, *sources.upgrades, sources.upgradePad));
    }
    for (ChainGoal& goal : goals) {
        if (goal.done < goal.total) {
            return std::move(goal);
        }
    }
    return std::nullopt;
}
